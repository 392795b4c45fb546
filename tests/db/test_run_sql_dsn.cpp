/*
 * Exercises RUN_SQL_DSN, the ODBC query runner, and its helpers dataSourceLabel and dbTimeouts.
 * The targets are a SQLite file, a private odbc.ini, unreachable PostgreSQL ports and bad
 * connection strings. Results come back as SqlRows, one list of optional values per column, read
 * with text(column, row). A failure returns an empty result, puts the driver's message in
 * ctx.LastErrorText and, when logging is on, writes one line naming the data source without its
 * password. Timeouts come from ctx.local keys, with defaults when a key is missing or unusable.
 */
#include "core/runtime_error.h"
#include "db/db_timeouts.h"
#include "db/run_sql_dsn.h"
#include "log_lines.h"
#include "sqlite_file.h"
#include "temp_home.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

using odbc::Value;

class TestRunSqlDsn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Row x has NULL in c and row y has an empty string, so the two cases can be told apart.
        m_db.exec({QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER, c TEXT)"),
                   QStringLiteral("INSERT INTO t VALUES ('x', 1, NULL)"),
                   QStringLiteral("INSERT INTO t VALUES ('y', 2, '')")});
    }

    void rowsAreColumnByRow()
    {
        TempHome home;
        // The last argument -1 keeps every row; passing 1 keeps only the first, as the final check
        // shows.
        const SqlRows rows = RUN_SQL_DSN(home.ctx, m_db.connection(), QStringLiteral("SELECT a, b, c FROM t ORDER BY a"), -1);
        QCOMPARE(rows.columnCount(), 3);
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.columns[0], (QList<Value>{QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(rows.columns[1], (QList<Value>{QStringLiteral("1"), QStringLiteral("2")}));
        // NULL is a value of its own; only reading it as text makes it empty.
        QCOMPARE(rows.columns[2], (QList<Value>{std::nullopt, QString()}));
        QCOMPARE(rows.text(2, 0), QString());
        // text takes the column first, and there is no column 3, so it throws instead of returning
        // empty.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, rows.text(3, 0));
        QCOMPARE(RUN_SQL_DSN(home.ctx, m_db.connection(), QStringLiteral("SELECT a FROM t ORDER BY a"), 1).rowCount(), 1);
    }

    void noRowIsEmpty()
    {
        TempHome home;
        // Mode 9 logs the statement and, when nothing comes back, the no-data line.
        home.ctx.LogMode = 9;
        const QString sql = QStringLiteral("SELECT a FROM t WHERE a = 'none'");
        QVERIFY(RUN_SQL_DSN(home.ctx, m_db.connection(), sql, -1).isEmpty());
        QCOMPARE(logMessages(home.ctx), (QStringList{QStringLiteral("RUN_SQL_DSN: SQL=[") + sql + u']',
                                                     QStringLiteral("RUN_SQL_DSN: 데이타가 존재하지 않습니다.")}));
    }

    void textRoundTrips_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("korean") << QStringLiteral("홍길동 전산원");
        // 8 characters repeated 300 times plus one gives 2401 characters, longer than a chunk.
        QTest::newRow("longer than a chunk") << QStringLiteral("가나다라마바사아").repeated(300) + u'!';
        QTest::newRow("quote") << QStringLiteral("O'Brien");
    }
    void textRoundTrips()
    {
        QFETCH(QString, value);
        TempHome home;
        // Doubles each quote so the value survives inside the literal: O'Brien goes in as
        // 'O''Brien'.
        const QString sql = QStringLiteral("SELECT '") + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
        const SqlRows rows = RUN_SQL_DSN(home.ctx, m_db.connection(), sql, -1);
        QCOMPARE(rows.text(0, 0), value);
    }

    void dsnFromPrivateOdbcIni()
    {
#ifdef Q_OS_WIN
        QSKIP("a data source name comes from the registry on Windows; under Wine the host's driver manager "
              "never sees the ODBCINI this process sets");
#endif
        TempHome home;
        // Points the driver manager at a file that names SITE1, for this process only.
        qputenv("ODBCINI", m_db.writeOdbcIni(QStringLiteral("SITE1")).toLocal8Bit());
        const SqlRows rows = RUN_SQL_DSN(home.ctx, QStringLiteral("DSN=SITE1;"), QStringLiteral("SELECT count(*) FROM t"), -1);
        // Unset straight away so later slots see the normal data sources.
        qunsetenv("ODBCINI");
        QCOMPARE(rows.text(0, 0), QStringLiteral("2"));
    }

    void failuresLogTheDriverMessage_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("default DSN") << "DSN=;" << "SELECT 1" << "Data source name not found";
        // An empty connection means the SQLite file, so this row fails on the statement rather
        // than the connection.
        QTest::newRow("bad statement") << "" << "SELEC a FROM t" << "syntax error";
        // An empty part matches any message; this row checks that the password stays out of the
        // label.
        QTest::newRow("missing file") << "DRIVER=SQLite3;Database=/nonexistent/x.db;NoCreat=1;PWD=secret;" << "SELECT 1" << "";
    }
    void failuresLogTheDriverMessage()
    {
        QFETCH(QString, connection);
        QFETCH(QString, sql);
        QFETCH(QString, messagePart);
        TempHome home;
        home.ctx.LogMode = 1;
        QVERIFY(RUN_SQL_DSN(home.ctx, connection.isEmpty() ? m_db.connection() : connection, sql, -1).isEmpty());
        QVERIFY(!home.ctx.LastErrorText.isEmpty());
        QVERIFY2(home.ctx.LastErrorText.contains(messagePart), qPrintable(home.ctx.LastErrorText));
        const QString source = dataSourceLabel(home.ctx, connection.isEmpty() ? m_db.connection() : connection);
        // Exactly one log line: RUN_SQL_DSN: [label] followed by the same text as LastErrorText.
        QCOMPARE(logMessages(home.ctx), QStringList{"RUN_SQL_DSN: [" + source + "] " + home.ctx.LastErrorText});
        QVERIFY(!source.contains("secret"));
    }

    // Error lines name the data source by its key and its connection text, never a password.
    void dataSourceLabels_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("label");
        // The connection equals the settings.DSN2 set below, so the label leads with that key, and
        // PWD with its value is dropped.
        QTest::newRow("DSN2 by its key") << "DSN=lib;UID=gate;PWD=secret;" << "DSN2 DSN=lib;UID=gate;";
        // A braced value may hold ;, so the whole {a;b} goes with the PASSWORD key.
        QTest::newRow("password first, braced") << "PASSWORD={a;b};DRIVER=x;" << "DRIVER=x;";
        // Key names match in any case, and a last pair with no closing ; is still removed.
        QTest::newRow("lower case, last, no end") << "DRIVER=x;pwd=s" << "DRIVER=x;";
        // Without a matching key the label is the connection text alone.
        QTest::newRow("no key") << "DRIVER=SQLite3;Database=/x.db;" << "DRIVER=SQLite3;Database=/x.db;";
    }
    void dataSourceLabels()
    {
        QFETCH(QString, connection);
        TempHome home;
        home.ctx.settings.DSN2 = QStringLiteral("DSN=lib;UID=gate;PWD=secret;");
        QTEST(dataSourceLabel(home.ctx, connection), "label");
    }

    void timeoutsFromLocalKeys_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("wantLogin");
        QTest::addColumn<int>("wantQuery");
        // Empty keys give 15 seconds to log in and 30 seconds per query.
        QTest::newRow("defaults") << "" << "" << 15 << 30;
        QTest::newRow("set") << "3" << "120" << 3 << 120;
        // Zero or a negative number falls back to the defaults instead of meaning no limit.
        QTest::newRow("zero would wait for ever") << "0" << "-1" << 15 << 30;
        // Text that is not a whole number, such as 5s, also falls back.
        QTest::newRow("not a number") << "abc" << "5s" << 15 << 30;
    }
    void timeoutsFromLocalKeys()
    {
        QFETCH(QString, login);
        QFETCH(QString, query);
        TempHome home;
        home.ctx.local.insert(QStringLiteral("DB_LOGIN_TIMEOUT"), login);
        home.ctx.local.insert(QStringLiteral("DB_QUERY_TIMEOUT"), query);
        QTEST(dbTimeouts(home.ctx).loginSeconds, "wantLogin");
        QTEST(dbTimeouts(home.ctx).querySeconds, "wantQuery");
    }

    // A server that is down, and one that takes the connection but never answers: both
    // must give up within the login timeout instead of holding the service.
    void unreachableServerGivesUp_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("closed port") << false;
        QTest::newRow("silent server") << true;
    }
    void unreachableServerGivesUp()
    {
        QFETCH(bool, listening);
        QTcpServer silent; // never accepts in code; the kernel completes the handshake
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const quint16 port = silent.serverPort();
        // Closing frees the port, so a connection attempt is refused at once.
        if (!listening)
            silent.close();
        TempHome home;
        home.ctx.LogMode = 1;
        // Allows 2 seconds to log in; the bound below adds 5 seconds of slack.
        home.ctx.local.insert(QStringLiteral("DB_LOGIN_TIMEOUT"), QStringLiteral("2"));
        const QString connection =
            QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=x;Uid=x;Pwd=x;").arg(port);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(RUN_SQL_DSN(home.ctx, connection, QStringLiteral("SELECT 1"), -1).isEmpty());
        QVERIFY2(timer.elapsed() < 2000 + 5000, qPrintable(QString::number(timer.elapsed())));
        // Either way the failure is logged exactly once.
        QCOMPARE(logMessages(home.ctx).size(), 1);
        qInfo() << "gave up after" << timer.elapsed() << "ms:" << home.ctx.LastErrorText;
    }

private:
    SqliteFile m_db;
};

QTEST_GUILESS_MAIN(TestRunSqlDsn)
#include "test_run_sql_dsn.moc"
