/*
 * Runs GetUserData and CheckBlockCode against one SQLite database file whose site tables are
 * created once, with every case building a fresh TempHome context and setting its settings and log
 * mode before the call. Data-driven rows cover the issue-count and expiry rules, IDs that find
 * nobody, IDs carrying quotes or OR clauses that must match as whole strings, failures that must
 * leave the record's message as it was, and the parsing of the block-code deny list. Each case
 * checks the returned flag, the UserRecord fields the call fills, and the log lines read back
 * through logMessages.
 */
#include "db/check_block_code.h"
#include "db/get_user_data.h"
#include "log_lines.h"
#include "site_tables.h"
#include "sqlite_file.h"
#include "temp_home.h"

#include <QTest>

// The user and block queries of a site, against a real SQLite database through ODBC. The
// test clock says 2026-12-05.
class TestUserChecks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The rows below expect from these tables U1 with an issue count of 2, U2 already expired,
        // U3 with no expiry, O'Neil with a count of 12, and BIG with a count too large for 16
        // bits.
        m_db.exec(siteTables());
    }

    void getUserData_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<int>("readIssueNo");
        QTest::addColumn<QString>("issueCheck");
        QTest::addColumn<QString>("expiryCheck");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("dbUserId");
        QTest::addColumn<int>("dbIssueCnt");
        QTest::newRow("found, no rules") << "U1" << 0 << "N" << "N" << true << "" << "U1" << 2;
        // With USE_ISSUE_CNT_CHECK set to Y, a card read with issue number 1 while the database
        // holds 2 is refused, yet DbUserId and DbIssueCnt are still filled.
        QTest::newRow("old card") << "U1" << 1 << "Y" << "N" << false << "DENY_ISSUE" << "U1" << 2;
        QTest::newRow("current card") << "U1" << 2 << "Y" << "N" << true << "" << "U1" << 2;
        // A lowercase y leaves the rule off, so the same old card passes.
        QTest::newRow("rule needs exactly Y") << "U1" << 1 << "y" << "N" << true << "" << "U1" << 2;
        QTest::newRow("expires today") << "U1" << 0 << "N" << "Y" << true << "" << "U1" << 2;
        QTest::newRow("expired yesterday") << "U2" << 0 << "N" << "Y" << false << "EXPIRED" << "U2" << 0;
        // A missing expiry is refused in the same way as a past date once the expiry rule is on.
        QTest::newRow("NULL expiry counts as expired") << "U3" << 0 << "N" << "Y" << false << "EXPIRED" << "U3" << 0;
        // With no matching row, the call returns UNIDENTIFIED_MSG, leaves DbUserId empty and
        // leaves DbIssueCnt at 0.
        QTest::newRow("not found") << "U9" << 0 << "N" << "N" << false << "UNKNOWN" << "" << 0;
        QTest::newRow("quote in ID") << "O'Neil" << 0 << "N" << "N" << true << "" << "O'Neil" << 12;
        // These IDs carry an OR clause or a trailing comment and still match no row, because the
        // ID is compared as one whole string.
        QTest::newRow("injection finds no one") << "' OR '1'='1" << 0 << "N" << "N" << false << "UNKNOWN" << "" << 0;
        QTest::newRow("injection with comment") << "x' OR 1=1 --" << 0 << "N" << "N" << false << "UNKNOWN" << "" << 0;
    }
    void getUserData()
    {
        QFETCH(QString, userId);
        QFETCH(int, readIssueNo);
        TempHome home;
        // A new TempHome for each row keeps the settings of the previous row out.
        Settings &s = home.ctx.settings;
        QFETCH(QString, issueCheck);
        QFETCH(QString, expiryCheck);
        s.USE_ISSUE_CNT_CHECK = issueCheck;
        s.USE_EXPRD_DATE = expiryCheck;
        // Short marker texts let the msg column show which rule gave the refusal.
        s.DENY_ISSUE_MSG = QStringLiteral("DENY_ISSUE");
        s.EXPRD_DATE_MSG = QStringLiteral("EXPIRED");
        s.UNIDENTIFIED_MSG = QStringLiteral("UNKNOWN");
        UserRecord r;
        r.UserId = userId;
        r.ReadIssueNo = qint16(readIssueNo);
        QTEST(GetUserData(home.ctx, r, kUserSql, m_db.connection()), "ok");
        QTEST(r.Msg, "msg");
        QTEST(r.DbUserId, "dbUserId");
        QTEST(int(r.DbIssueCnt), "dbIssueCnt");
    }

    void getUserDataFillsTheRecordAndTraces()
    {
        TempHome home;
        // At LogMode 9 the call logs a trace of its start. At mode 1, used further down, only
        // error lines are logged.
        home.ctx.LogMode = 9;
        UserRecord r;
        r.UserId = QStringLiteral("U1");
        QVERIFY(GetUserData(home.ctx, r, kUserSql, m_db.connection()));
        // The patron type, department and expiry come back as the stored text, with the date as
        // eight digits.
        QCOMPARE(r.PatronType, QStringLiteral("20"));
        QCOMPARE(r.Dept, QStringLiteral("전산학과"));
        QCOMPARE(r.ExpireDate, QStringLiteral("20261205"));
        QCOMPARE(logMessages(home.ctx).first(), QStringLiteral("GetUserData Data=[U1]"));
    }

    void getUserDataErrors_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("line");
        // The same handled line is logged whether the query or the connection string is empty.
        const QString handled = QStringLiteral("GetUserData Handled Err Msg=[조회구문 또는 데이터베이스접속정보 없음.]");
        QTest::newRow("no query") << "U1" << "" << "DSN=x;" << handled;
        QTest::newRow("no connection") << "U1" << kUserSql << "" << handled;
        // BIG's stored count does not fit the 16-bit field, so the conversion fails and is logged
        // as unhandled with the text Overflow.
        QTest::newRow("count outside 16 bits") << "BIG" << kUserSql << "<db>"
                                               << "GetUserData UnHandled Err Msg=[Overflow]";
        // A query that returns one column is logged as out of range, because the call reads five
        // columns.
        QTest::newRow("fewer than five columns") << "U1" << "SELECT id FROM users WHERE id = '#USER_ID#'" << "<db>"
                                                 << "GetUserData UnHandled Err Msg=[Subscript out of range]";
    }
    void getUserDataErrors()
    {
        QFETCH(QString, userId);
        QFETCH(QString, sql);
        QFETCH(QString, connection);
        TempHome home;
        home.ctx.LogMode = 1;
        UserRecord r;
        r.UserId = userId;
        // Msg is filled beforehand so that the check below proves a failing call leaves it alone.
        r.Msg = QStringLiteral("before");
        // A connection value of <db> selects the test database's connection string. Any other
        // value is passed exactly as written.
        QVERIFY(!GetUserData(home.ctx, r, sql, connection == u"<db>" ? m_db.connection() : connection));
        QCOMPARE(r.Msg, QStringLiteral("before"));
        QTEST(logMessages(home.ctx).last(), "line");
    }

    void checkBlockCode_data()
    {
        QTest::addColumn<QString>("denyList");
        QTest::addColumn<QString>("dbUserId");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("errorLine");
        const QString sql = kBlockSql;
        QTest::newRow("second row listed") << "A|msgA,B|msgB" << "U1" << sql << true << "msgB" << false;
        // A comes first in the list, yet U2 gets msgB. U2's block rows are scanned in query order,
        // and the first row whose code is listed decides.
        QTest::newRow("first listed row wins") << "A|msgA,B|msgB" << "U2" << sql << true << "msgB" << false;
        QTest::newRow("none listed") << "A|msgA" << "U1" << sql << false << "" << false;
        // U1's stored code is B, so the lowercase b does not match it.
        QTest::newRow("codes are case-sensitive") << "b|x,c|y" << "U1" << sql << false << "" << false;
        QTest::newRow("empty list") << "" << "U1" << sql << false << "" << false;
        QTest::newRow("no block rows") << "A|msgA" << "U9" << sql << false << "" << false;
        // The trailing comma leaves an empty entry, which is ignored.
        QTest::newRow("closing comma") << "A|msgA,B|msgB," << "U1" << sql << true << "msgB" << false;
        // An entry without a message that names U1's code is logged as an unhandled error, and the
        // user is not blocked.
        QTest::newRow("matching entry without |") << "B" << "U1" << sql << false << "" << true;
        QTest::newRow("quote in ID") << "A|msgA" << "O'Neil" << sql << true << "msgA" << false;
        QTest::newRow("injection finds no rows") << "A|msgA" << "x' OR '1'='1" << sql << false << "" << false;
        // An empty block query is logged as an error, and the user is not blocked.
        QTest::newRow("empty block query") << "A|msgA" << "U2" << "" << false << "" << true;
    }
    void checkBlockCode()
    {
        QFETCH(QString, denyList);
        QFETCH(QString, dbUserId);
        QFETCH(QString, sql);
        TempHome home;
        home.ctx.LogMode = 1;
        home.ctx.settings.DENY_BLOCK_CODE = denyList;
        UserRecord r;
        // UserId matches no row, so a block found here proves the lookup is keyed on DbUserId.
        r.UserId = QStringLiteral("not the key");
        r.DbUserId = dbUserId;
        QTEST(CheckBlockCode(home.ctx, r, sql, m_db.connection()), "blocked");
        QTEST(r.Msg, "msg");
        QFETCH(bool, errorLine);
        const QStringList log = logMessages(home.ctx);
        // LogMode 1 logs no trace, so the only possible line is the error line, and only on the
        // rows that expect one.
        QCOMPARE(log.size(), errorLine ? 1 : 0);
        if (errorLine)
            QCOMPARE(log[0], QStringLiteral("CheckBlockCode UnHandled Err Msg=[") + home.ctx.LastErrorText + u']');
    }

    void checkBlockCodeTraceAndUnreachableSource()
    {
        TempHome home;
        home.ctx.LogMode = 9;
        home.ctx.settings.DENY_BLOCK_CODE = QStringLiteral("B|msgB");
        UserRecord r;
        r.DbUserId = QStringLiteral("U1");
        QVERIFY(CheckBlockCode(home.ctx, r, kBlockSql, m_db.connection()));
        // An unreachable DSN makes the call return false after it has logged its Start trace.
        QVERIFY(!CheckBlockCode(home.ctx, r, kBlockSql, QStringLiteral("DSN=;")));
        const QStringList log = logMessages(home.ctx);
        // The successful call logs Start and True End. The failed call logs Start and then the
        // error, with no End line.
        QCOMPARE(log.mid(0, 3), (QStringList{QStringLiteral("CheckBlockCode Start !"),
                                            QStringLiteral("CheckBlockCode True End !"),
                                            QStringLiteral("CheckBlockCode Start !")}));
        QVERIFY(log[3].startsWith(QStringLiteral("CheckBlockCode UnHandled Err Msg=[")));
    }

private:
    // One database file is shared by every test. Its connection() string is what the calls
    // receive.
    SqliteFile m_db;
};

QTEST_GUILESS_MAIN(TestUserChecks)
#include "test_user_checks.moc"
