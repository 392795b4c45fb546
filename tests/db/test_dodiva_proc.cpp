/*
 * Checks Dodiva_Proc, the card check that calls a stored procedure on a PostgreSQL server, against
 * a test schema. It covers which record fields the call overwrites, what the call sends for each
 * site and card kind, which log lines it writes at each log mode, and how it fails. The server in
 * m_pg lives for the whole test case, and initTestCase loads the schema into it once, so every
 * later slot needs it running. Each slot starts from cardRecord, whose "before" and 7 markers show
 * which fields the procedure left alone.
 */
#include "db/dodiva_proc.h"
#include "db/run_sql_dsn.h"
#include "dodiva_schema.h"
#include "log_lines.h"
#include "pg_server.h"
#include "temp_home.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Built from the site name alone; inputsBySite passes the computing-centre flag as well.
const CardCheckSite kCentralLibrary{QStringLiteral("dizi중앙도서관")};

} // namespace

class TestDodivaProc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every later slot connects to this server, so the case stops here with the server's own
        // error if it did not start.
        QVERIFY2(m_pg.isRunning(), qPrintable(m_pg.error()));
        TempHome home;
        // LastErrorText is checked after each schema statement, so a failure names the first
        // statement that went wrong.
        for (const QString &sql : dodivaSchema()) {
            RUN_SQL_DSN(home.ctx, m_pg.connection(), sql, -1);
            QVERIFY2(home.ctx.LastErrorText.isEmpty(), qPrintable(home.ctx.LastErrorText));
        }
    }

    void cardCheck_data()
    {
        QTest::addColumn<QString>("cardIdNo");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("dbUserId");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("patronType");
        QTest::addColumn<int>("readIssueNo");
        QTest::addColumn<QString>("expireDate");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("errorLine");
        // Each row gives the outputs the schema returns for that card number. The columns after
        // valid are the record fields after the call and the one log line expected at LogMode 1,
        // empty for none.
        QTest::newRow("valid card") << "1111111111111" << true << "U2026" << "U2026" << "홍길동" << "전산학과"
                                    << "학부생" << 2 << "99991231" << "" << "";
        // A refusal: the call returns false and UserId and Msg keep their markers, while DbUserId,
        // name, department, patron type and an issue number of 1 are still written.
        QTest::newRow("refused card") << "2222222222222" << false << "before" << "U0" << "김" << "S" << "P" << 1
                                      << "99991231" << "before" << "";
        // NULL outputs become empty strings rather than leaving the earlier values in place.
        QTest::newRow("NULL outputs read empty") << "3333333333333" << true << "U3" << "U3" << "" << "" << "" << 1
                                                 << "99991231" << "" << "";
        // A non-numeric issue degree: the fields before it are written, ReadIssueNo keeps 7, Msg
        // keeps "before", and one DB_ERR line is logged.
        QTest::newRow("issue degree not a number") << "4444444444444" << false << "U4" << "U4" << "N" << "S" << "P"
                                                   << 7 << "99991231" << "before"
                                                   << "Dodiva_Proc:DB_ERR: Type mismatch";
        // Nothing comes back: DbUserId reads empty, UserId, Msg and ReadIssueNo keep their
        // markers, and the same type-mismatch line is logged.
        QTest::newRow("no answer at all") << "5555555555555" << false << "before" << "" << "" << "" << "" << 7
                                          << "99991231" << "before" << "Dodiva_Proc:DB_ERR: Type mismatch";
    }
    void cardCheck()
    {
        QFETCH(QString, cardIdNo);
        TempHome home;
        // Mode 1 logs only errors, so the rows that succeed expect no line at all.
        home.ctx.LogMode = 1;
        UserRecord r = cardRecord(cardIdNo);
        QTEST(Dodiva_Proc(home.ctx, r, m_pg.connection(), kCentralLibrary), "valid");
        QTEST(r.UserId, "userId");
        QTEST(r.DbUserId, "dbUserId");
        QTEST(r.UserName, "userName");
        QTEST(r.Dept, "dept");
        QTEST(r.PatronType, "patronType");
        QTEST(int(r.ReadIssueNo), "readIssueNo");
        QTEST(r.ExpireDate, "expireDate");
        QTEST(r.Msg, "msg");
        QFETCH(QString, errorLine);
        // An empty errorLine means the call must log nothing.
        QCOMPARE(logMessages(home.ctx), errorLine.isEmpty() ? QStringList{} : QStringList{errorLine});
    }

    // What the procedure receives, by place: name, category, place and place code.
    void inputsBySite_data()
    {
        QTest::addColumn<QString>("libName");
        QTest::addColumn<bool>("computingCentre");
        QTest::addColumn<QString>("cardKind");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("inputs");
        // The site name is split across two inputs, here its first five characters and the rest.
        // The third input changes with site and kind: 4 here, 2 for the computing centre, 0 with
        // no site and 1 for kind 01. The fourth input is the card kind.
        QTest::newRow("central library") << "dizi중앙도서관" << false << "03" << "DODIVA.USP_CARDCHECK"
                                         << QStringList{"1111111111111", "02", "4", "03", "", "", "게이트", "dizi중",
                                                        "앙도서관", "KAVO"};
        // A computing centre calls the unqualified procedure, and its second name part is 전산원 even
        // for the coded name below.
        QTest::newRow("computing centre") << "dizi교전산원" << true << "05" << "USP_CARDCHECK"
                                          << QStringList{"1111111111111", "02", "2", "05", "", "", "게이트", "dizi교",
                                                         "전산원", "KAVO"};
        QTest::newRow("coded computing centre") << "rariruv원" << true << "06" << "USP_CARDCHECK"
                                                << QStringList{"1111111111111", "02", "4", "06", "", "", "게이트",
                                                               "rarir", "전산원", "KAVO"};
        // With no site name the first part is TEST and the second is empty.
        QTest::newRow("no site, other kind") << "" << false << "99" << "DODIVA.USP_CARDCHECK"
                                             << QStringList{"1111111111111", "02", "0", "99", "", "", "게이트", "TEST",
                                                            "", "KAVO"};
        QTest::newRow("kind 01") << "dizi중앙도서관" << false << "01" << "DODIVA.USP_CARDCHECK"
                                 << QStringList{"1111111111111", "02", "1", "01", "", "", "게이트", "dizi중",
                                                "앙도서관", "KAVO"};
    }
    void inputsBySite()
    {
        QFETCH(QString, libName);
        QFETCH(bool, computingCentre);
        QFETCH(QString, cardKind);
        QFETCH(QString, procedure);
        TempHome home;
        // The number is padded with spaces while the first input expects the bare number, so the
        // card number must be trimmed before it is sent.
        UserRecord r = cardRecord(QStringLiteral(" 1111111111111 "));
        r.CardKind = cardKind;
        QVERIFY(Dodiva_Proc(home.ctx, r, m_pg.connection(), {libName, computingCentre}));
        // Reads back what the schema's procedure recorded. ORDER BY seq DESC with a row limit of 1
        // keeps only the newest call. text(column, row) then gives the statement in column 0 and
        // the inputs joined by | in column 1, with <null> standing for a NULL input.
        const SqlRows received = RUN_SQL_DSN(
            home.ctx, m_pg.connection(),
            QStringLiteral("SELECT query, array_to_string(vals, '|', '<null>') FROM dodiva.received ORDER BY seq DESC"),
            1);
        // Matching on the name followed by ( checks that this procedure was called, not merely
        // named.
        QVERIFY2(received.text(0, 0).contains(procedure + u'('), qPrintable(received.text(0, 0)));
        // USP_CARDCHECK( is also a substring of DODIVA.USP_CARDCHECK(, so for the unqualified rows
        // this rules out the qualified call.
        QVERIFY(procedure.startsWith(u'D') || !received.text(0, 0).contains(QStringLiteral("DODIVA.")));
        QTEST(received.text(1, 0).split(u'|'), "inputs");
    }

    void traceLines()
    {
        TempHome home;
        // Mode 9 adds the start, execute and end lines, plus one line for each of the nine
        // outputs, in that order.
        home.ctx.LogMode = 9;
        UserRecord r = cardRecord(QStringLiteral("1111111111111"));
        QVERIFY(Dodiva_Proc(home.ctx, r, m_pg.connection(), kCentralLibrary));
        QCOMPARE(logMessages(home.ctx),
                 (QStringList{"Dodiva_Proc: Start !", "Dodiva_Proc Execute Start !", "Dodiva_Proc Execute End   !",
                              "Dodiva_Proc OUTPUT1=1", "Dodiva_Proc OUTPUT2=U2026", "Dodiva_Proc OUTPUT3=K1",
                              "Dodiva_Proc OUTPUT4=R1", "Dodiva_Proc OUTPUT5=홍길동", "Dodiva_Proc OUTPUT6=02",
                              "Dodiva_Proc OUTPUT7=전산학과", "Dodiva_Proc OUTPUT8=학부생",
                              "Dodiva_Proc OUTPUT9=정상", "Dodiva_Proc: End !"}));
    }

    void unreachableSourceIsOpenError()
    {
        TempHome home;
        home.ctx.LogMode = 1;
        UserRecord r = cardRecord(QStringLiteral("1111111111111"));
        // DSN=; names no data source, so opening the connection fails before any statement runs.
        QVERIFY(!Dodiva_Proc(home.ctx, r, QStringLiteral("DSN=;"), kCentralLibrary));
        QVERIFY(!home.ctx.LastErrorText.isEmpty());
        // An open failure logs exactly one OPEN_ERR line that carries the driver's text unchanged.
        QCOMPARE(logMessages(home.ctx), QStringList{QStringLiteral("Dodiva_Proc:OPEN_ERR: ") + home.ctx.LastErrorText});
        // cardRecord never sets DbUserId, so an empty value shows the procedure was never reached.
        QCOMPARE(r.DbUserId, QString());
    }

    // A statement that runs too long ends at the query timeout instead of holding the service.
    void queryTimeoutEndsALongStatement()
    {
        TempHome home;
        // DB_QUERY_TIMEOUT is read from ctx.local in seconds: 1 here, against a 20-second sleep.
        home.ctx.local.insert(QStringLiteral("DB_QUERY_TIMEOUT"), QStringLiteral("1"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(RUN_SQL_DSN(home.ctx, m_pg.connection(), QStringLiteral("SELECT pg_sleep(20)"), -1).isEmpty());
        // The bound is the 1-second timeout plus 5 seconds of slack, far below the 20 seconds the
        // sleep would take.
        QVERIFY2(timer.elapsed() < 1000 + 5000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!home.ctx.LastErrorText.isEmpty());
        qInfo() << "ended after" << timer.elapsed() << "ms:" << home.ctx.LastErrorText;
    }

private:
    // Marks UserId, Msg and ReadIssueNo with values the schema never returns for these cards, so a
    // slot can tell a kept field from a written one. Issue degree 02 and kind 03 become the second
    // and fourth inputs.
    static UserRecord cardRecord(const QString &cardIdNo)
    {
        UserRecord r;
        r.UserId = QStringLiteral("before");
        r.Msg = QStringLiteral("before");
        r.ReadIssueNo = 7;
        r.CardIdNo = cardIdNo;
        r.CardIssueDegree = QStringLiteral("02");
        r.CardKind = QStringLiteral("03");
        return r;
    }

    // One server for every slot, so the schema loaded by initTestCase and every recorded call stay
    // in place between slots.
    PgServer m_pg;
};

QTEST_GUILESS_MAIN(TestDodivaProc)
#include "test_dodiva_proc.moc"
