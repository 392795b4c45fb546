/*
 * Runs the gatebridge-sql command-line tool as a separate process against a SQLite file and checks
 * its standard output, standard error and exit code. initTestCase fills the database from
 * siteTables and writes a CP949 settings file into a temporary directory. The --user slots read
 * that file, override keys with --set, and then check that the file's bytes are unchanged. Exit
 * code 0 means the action ran, 1 means a data-source failure and 2 means a bad command line.
 */
#include "core/ansi_codec.h"
#include "site_tables.h"
#include "sqlite_file.h"
#include "tool_run.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

ToolRun sqlTool(const QStringList &arguments)
{
    // Each call starts a fresh process, so only the database and the settings file carry over
    // between rows.
    return runTool(QStringLiteral("tools/gatebridge-sql/gatebridge-sql"), arguments);
}

} // namespace

// The command site IT staff use to try their data sources and user checks, run as a
// program against SQLite files.
class TestGatebridgeSql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_db.exec(siteTables());
        // The service's own file format: CP949 text, the settings in section KESSARO.
        const QString ini = QStringLiteral("; site settings\r\n[KESSARO]\r\nLIB_NAME=dida\r\nSQL1=") + kUserSql
                            + QStringLiteral("\r\nBLOCK_SQL=") + kBlockSql
                            + QStringLiteral("\r\nDENY_BLOCK_CODE=A|정지,B|연체\r\nUSE_DENY_PAT=Y\r\n"
                                             "DENY_PAT_CODE=30-출입불가,\r\nUNIDENTIFIED_MSG=미등록\r\n");
        // The same path configFile returns and the --user slots pass to --config.
        QFile f(m_config.filePath(QStringLiteral("TOLVANEX.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Keeps the encoded bytes so user can compare the file byte for byte after each run.
        m_configBytes = AnsiCodec(QStringLiteral("CP949")).encode(ini);
        f.write(m_configBytes);
    }

    void query_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("out");
        // Query output is one line per row, with columns separated by tabs and NULL written as \N.
        QTest::newRow("rows, NULL as \\N") << "SELECT id, pat FROM users WHERE id IN ('U1', 'U3') ORDER BY id"
                                          << "U1\t20\nU3\t\\N\n";
        QTest::newRow("korean") << "SELECT dept FROM users WHERE id = 'U1'" << "전산학과\n";
        // A tab and a backslash inside a value are escaped as \t and \\, so a<tab>b\N prints as
        // a\tb\\N and cannot be taken for a column break or a NULL.
        QTest::newRow("tab and backslash escaped") << "SELECT 'a' || char(9) || 'b\\N'" << "a\\tb\\\\N\n";
        // No row prints nothing, not even a newline.
        QTest::newRow("no row") << "SELECT id FROM users WHERE id = 'none'" << "";
    }
    void query()
    {
        QFETCH(QString, sql);
        const ToolRun r = sqlTool({QStringLiteral("--query"), m_db.connection(), sql});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QTEST(r.out, "out");
    }

    void queryFailure()
    {
        const ToolRun r = sqlTool({QStringLiteral("--query"), QStringLiteral("DSN=;"), QStringLiteral("SELECT 1")});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        // The driver manager's own message follows the RUN_SQL_DSN: prefix.
        QVERIFY2(r.err.startsWith(QStringLiteral("RUN_SQL_DSN: [unixODBC]")), qPrintable(r.err));
    }

    void user_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("out");
        // --user prints 1|ID when the user is let in and 2|ID^message when refused, with the
        // message taken from the settings file.
        QTest::newRow("blocked") << QStringList{} << "U1" << "2|U1^연체\n";
        QTest::newRow("patron type refused") << QStringList{} << "U2" << "2|U2^출입불가\n";
        QTest::newRow("accepted") << QStringList{} << "U3" << "1|U3\n";
        QTest::newRow("unknown") << QStringList{} << "U9" << "2|U9^미등록\n";
        // An ID with a quote is looked up as a plain value and finds its row.
        QTest::newRow("quote in ID") << QStringList{} << "O'Neil" << "2|O'Neil^정지\n";
        // The injection text is looked up as one value, matches nobody and gets the unidentified
        // message.
        QTest::newRow("injection finds no one") << QStringList{} << "' OR '1'='1" << "2|' OR '1'='1^미등록\n";
        // Replaces SQL1 with a query whose placeholder sits outside quotes.
        const QStringList cardSql{"--set", "SQL1=SELECT no, pat, dept, cnt, exp FROM cards WHERE no = #USER_ID#"};
        QTest::newRow("number ID, placeholder without quotes") << cardSql << "1001" << "1|1001\n";
        // The widened ID stays a single value, so no card matches.
        QTest::newRow("widened number ID") << cardSql << "1001 OR 1=1" << "2|1001 OR 1=1^미등록\n";
        // --set is applied after the file is read, so emptying DENY_BLOCK_CODE lets the blocked U1
        // in.
        QTest::newRow("--set after the file") << QStringList{"--set", "DENY_BLOCK_CODE="} << "U1" << "1|U1\n";
        QTest::newRow("expiry rule") << QStringList{"--set", "USE_EXPRD_DATE=Y", "--set", "EXPRD_DATE_MSG=만료"}
                                     << "U3" << "2|U3^만료\n";
        // --issue-no supplies the card's issue number for the issue-count check.
        QTest::newRow("old card") << QStringList{"--set", "USE_ISSUE_CNT_CHECK=Y", "--set", "DENY_ISSUE_MSG=재발급",
                                                 "--issue-no", "1"}
                                  << "U1" << "2|U1^재발급\n";
    }
    void user()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, id);
        // The settings file comes first, then DSN1 pointed at the SQLite file, then the row's
        // extra options, then the action.
        const ToolRun r = sqlTool(QStringList{"--config", configFile(), "--set", "DSN1=" + m_db.connection()} + extra
                              + QStringList{"--user", id});
        QCOMPARE(r.exitCode, 0);
        QTEST(r.out, "out");
        QCOMPARE(r.err, QString());
        QFile f(configFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), m_configBytes); // read, never written back
    }

    void logLinesOnStandardError()
    {
        const ToolRun r = sqlTool({"--config", configFile(), "--set", "DSN1=" + m_db.connection(), "--log-mode", "9",
                               "--user", "U9"});
        // A refusal still goes to standard output, while log lines go to standard error with a
        // log: prefix.
        QVERIFY2(r.out == QStringLiteral("2|U9^미등록\n"), qPrintable(r.out + " / " + r.err));
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("log: GetUserData Data=[U9]"));
        QCOMPARE(lines.last(), QStringLiteral("log: GetUserData Data False [이용자조회 실패]"));
        QCOMPARE(lines.size(), 4); // with the query runner's SQL and no-data lines
    }

    // Each line once whatever targets the mode names, and before the run's outcome.
    void logLineOncePerTarget_data()
    {
        QTest::addColumn<QString>("mode");
        // Modes naming one or more log targets; each must still yield a single log line.
        for (const char *mode : {"1", "2", "3", "4", "6", "7"})
            QTest::newRow(mode) << mode;
    }
    void logLineOncePerTarget()
    {
        QFETCH(QString, mode);
        const ToolRun r = sqlTool({"--log-mode", mode, "--query", "DSN=;", "SELECT 1"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        // Exactly two lines, the log line and the failure message, so no mode writes the log line
        // twice.
        QCOMPARE(lines.size(), 2);
        // mid(13) drops the 13 characters of "RUN_SQL_DSN: ", so the log line must be the same
        // message with the data-source label inserted.
        QVERIFY2(lines[1].startsWith(QStringLiteral("RUN_SQL_DSN: ")), qPrintable(r.err));
        // the log line names the data source (DSN1, whose default "DSN=;" this is)
        QCOMPARE(lines[0], QStringLiteral("log: RUN_SQL_DSN: [DSN1 DSN=;] ") + lines[1].mid(13));
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no action") << QStringList{};
        // Only one of --user and --query may be given.
        QTest::newRow("both actions") << QStringList{"--user", "U1", "--query", "DSN=;", "SELECT 1"};
        QTest::newRow("query without SQL") << QStringList{"--query", "DSN=;"};
        QTest::newRow("unknown setting") << QStringList{"--set", "NO_SUCH_KEY=1", "--user", "U1"};
        QTest::newRow("missing config") << QStringList{"--config", "/nonexistent/x.ini", "--user", "U1"};
        QTest::newRow("log mode not a number") << QStringList{"--log-mode", "x", "--user", "U1"};
    }
    void badCommandLines()
    {
        QFETCH(QStringList, arguments);
        const ToolRun r = sqlTool(arguments);
        // Every bad command line exits with 2 and prints the usage text on standard error.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QStringLiteral("usage: gatebridge-sql")));
    }

private:
    QString configFile() const { return m_config.filePath(QStringLiteral("TOLVANEX.ini")); }

    SqliteFile m_db;
    // Holds TOLVANEX.ini for the life of the test case.
    QTemporaryDir m_config;
    QByteArray m_configBytes;
};

QTEST_GUILESS_MAIN(TestGatebridgeSql)
#include "test_gatebridge_sql.moc"
