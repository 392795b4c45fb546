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

    // A data source that is not there, or a user query not given, would refuse every user as
    // unknown: no answer then, an error instead.
    void sqlUserChecksThatCannotRunFail_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        const QString sql1 = QStringLiteral("SQL1=SELECT id FROM users WHERE id = '#USER_ID#'");
        QTest::newRow("missing database") << QStringList{"--set", sql1} << 1 << "gatebridge-sql: the user checks failed: ";
        QTest::newRow("no user query") << QStringList{} << 2 << "gatebridge-sql: --user needs SQL1 and DSN1";
    }
    void sqlUserChecksThatCannotRunFail()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, error);
        SqliteFile db;
        QFile::remove(db.path());
        const ToolRun r = runTool(toolPath("gatebridge-sql"), QStringList{"--set", "DSN1=" + db.connection()} + settings
                                                                  + QStringList{"--user", "20231234"});
        QTEST(r.exitCode, "exitCode");
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(error), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestToolCommandLines)
#include "test_tool_command_lines.moc"
