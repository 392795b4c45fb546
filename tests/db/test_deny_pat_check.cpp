/*
 * Tests DenyPatCheck in a fresh TempHome with logging on. When USE_DENY_PAT is exactly "Y",
 * DENY_PAT_CODE is read as comma-separated "type-message" entries. A patron whose type equals an
 * entry's part before its first dash is denied, and r.Msg gets the text between the first and
 * second dash. Otherwise the result is false and Msg keeps its "-". An entry with no dash denies,
 * leaves Msg alone and logs an error line.
 */
#include "identify/deny_pat_check.h"
#include "log_lines.h"
#include "temp_home.h"

#include <QTest>

class TestDenyPatCheck : public QObject {
    Q_OBJECT
private slots:
    void denyPatCheck_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("patronType");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("errorLine");
        QTest::newRow("switched off") << "N" << "20-X" << "20" << false << "-" << false;
        QTest::newRow("needs exactly Y") << "y" << "20-X" << "20" << false << "-" << false;
        QTest::newRow("blank list") << "Y" << "  " << "20" << false << "-" << false;
        QTest::newRow("single entry") << "Y" << "20-X" << "20" << true << "X" << false;
        QTest::newRow("single entry, other type") << "Y" << "20-X" << "21" << false << "-" << false;
        QTest::newRow("first of two") << "Y" << "20-A,30-B" << "20" << true << "A" << false;
        QTest::newRow("last of two") << "Y" << "20-A,30-B" << "30" << true << "B" << false;
        QTest::newRow("closing comma") << "Y" << "20-A,30-B," << "30" << true << "B" << false;
        // Entries are compared as written, so " 30-B" with its blank does not match "30".
        QTest::newRow("entries not trimmed") << "Y" << "20-A, 30-B" << "30" << false << "-" << false;
        // In "20-no-entry" the message is cut off at the second dash, giving "no".
        QTest::newRow("message to the second dash") << "Y" << "20-no-entry" << "20" << true << "no" << false;
        QTest::newRow("case-sensitive") << "Y" << "ab-X" << "AB" << false << "-" << false;
        QTest::newRow("entry without dash refuses") << "Y" << "20" << "20" << true << "-" << true;
    }
    void denyPatCheck()
    {
        QFETCH(QString, use);
        QFETCH(QString, list);
        QFETCH(QString, patronType);
        TempHome home;
        // LogMode is 1, so the error case's line reaches the log file that is read back at the
        // end.
        home.ctx.LogMode = 1;
        home.ctx.settings.USE_DENY_PAT = use;
        home.ctx.settings.DENY_PAT_CODE = list;
        UserRecord r;
        r.PatronType = patronType;
        // Msg starts as "-", so a check that leaves it alone can be told apart from one that sets
        // it.
        r.Msg = QStringLiteral("-");
        // QTEST compares the result with this row's "denied" column.
        QTEST(DenyPatCheck(home.ctx, r), "denied");
        QTEST(r.Msg, "msg");
        QFETCH(bool, errorLine);
        // Only the entry without a dash may write to the log, and then exactly this one line.
        QCOMPARE(logMessages(home.ctx),
                 errorLine ? QStringList{QStringLiteral("DenyPatCheck Err Msg=[Subscript out of range]")} : QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestDenyPatCheck)
#include "test_deny_pat_check.moc"
