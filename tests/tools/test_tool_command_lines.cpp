// The command lines every tool shares: --help and --version answer on standard output and do
// nothing else, a mistyped option is refused; gatebridge-sql fails loudly when its data
// source does.
#include "core/version.h"
#include "sqlite_file.h"
#include "tool_run.h"

#include <QFile>
#include <QTest>

namespace {

QString toolPath(const QString &tool) { return QStringLiteral("tools/%1/%1").arg(tool); }

} // namespace

class TestToolCommandLines : public QObject {
    Q_OBJECT
private slots:
    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("tool");
        QStringList tools{"gatebridge-decode", "gatebridge-sql", "gatebridge-receiver"};
#ifndef Q_OS_WIN
        tools << "gatebridge-sim";
#endif
        for (const QString &tool : tools)
            QTest::newRow(qPrintable(tool)) << tool;
    }
    // gatebridge-receiver answers too, instead of listening as a window named "--help".
    void helpAndVersion()
    {
        QFETCH(QString, tool);
        const ToolRun help = runTool(toolPath(tool), {"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("usage: ") + tool), qPrintable(help.out));
        QCOMPARE(help.err, QString());
        const ToolRun version = runTool(toolPath(tool), {"--version"});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, tool + u' ' + gatebridgeVersion() + u'\n');
    }

    void receiverRefusesAnOptionAsItsName()
    {
        const ToolRun r = runTool(toolPath("gatebridge-receiver"), {"--hepl"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith(QStringLiteral("usage: gatebridge-receiver")), qPrintable(r.err));
    }

    // A data source that is not there would refuse every user as unknown: no answer, exit 1.
    void sqlUserChecksOnAMissingDatabaseFail()
    {
        SqliteFile db;
        QFile::remove(db.path());
        const ToolRun r = runTool(toolPath("gatebridge-sql"),
                                  {"--set", "DSN1=" + db.connection(), "--set", "SQL1=SELECT id FROM users WHERE id = '#USER_ID#'",
                                   "--set", "UNIDENTIFIED_MSG=미등록", "--user", "20231234"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(QStringLiteral("gatebridge-sql: the user checks failed: ")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestToolCommandLines)
#include "test_tool_command_lines.moc"
