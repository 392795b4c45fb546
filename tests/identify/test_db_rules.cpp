// The site rules that reach a database, against the SQLite ODBC driver: QR codes mapped to
// user IDs (IDCARD_QR, at zavo VW_USERINFO_ETC2) in DSN2, the QR time window before the
// lookup, the 보건 cut, and dida's locker answers from the user and block tables in DSN1.
#include "db/sql_text.h"
#include "identify/mobile_db_checks.h"
#include "normalize_fixture.h"
#include "site_tables.h"
#include "sqlite_file.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// QR codes with a stamp 7 s before the fixed clock and one an hour before it.
const QString kFresh = QStringLiteral("20261205180120"), kStale = QStringLiteral("20261205170000");

// Builds the statements for the one database every test shares: siteTables() first, then the two
// QR tables; the view row stores ' B1 ' padded, so the zavo row can show it trimmed to B1.
QStringList qrTables()
{
    QStringList sql = siteTables();
    sql << "CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)"
        << "CREATE TABLE VW_USERINFO_ETC2 (QR_CODE TEXT, BARCODE_NO TEXT)"
        << "INSERT INTO VW_USERINFO_ETC2 VALUES ('Q1', ' B1 ')";
    // Each pair is a QR code and its PID; the codes with kFresh in them are the ones the
    // time-checked dizu, dida and zare rows look up.
    const QList<QPair<QString, QString>> rows = {
        {"KH1", "  20231234 "}, {"O'Q", "U9"}, {"Q1", "P1"},
        {"XMMQR1" + kFresh + "12345", "U1"}, {"XMMQR2" + kFresh + "12345", "U2"},
        {"SY" + kFresh + "12345", "S1"}, {kFresh, "W1234"},
    };
    // Both values go through sqlQuoted before they sit between single quotes; the O'Q row relies
    // on this, since its case expects U9 back for a code holding a quote.
    for (const auto &[code, pid] : rows)
        sql << QString("INSERT INTO IDCARD_QR VALUES ('%1', '%2')").arg(sqlQuoted(code), sqlQuoted(pid));
    return sql;
}

} // namespace

class TestDbRules : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first slot, so every row and every later test reads these same tables.
    void initTestCase() { m_db.exec(qrTables()); }

    void rules_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("settings"); // KEY=VALUE
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("after");

        const QStringList none;
        // In locker mode the rows expect 1|id when accepted or 2|id^message when refused.
        // DENY_BLOCK_CODE lists A and 분실 split by '|', and UNIDENTIFIED_MSG is the message for a
        // user not found.
        const QStringList locker{"S_LOCKER_YN=Y", "SQL1=" + kUserSql, "BLOCK_SQL=" + kBlockSql,
                                 "DENY_BLOCK_CODE=A|분실", "UNIDENTIFIED_MSG=미등록"};
        QTest::newRow("vuvu QR found, trimmed") << "vuvu" << none << "MO" << "KH1" + CR << "20231234" << "KH1" + CR;
        QTest::newRow("vuvu QR not found") << "vuvu" << none << "MO" << "KH9" << "INVALID DATA" << "KH9";
        QTest::newRow("vuvu QR with a quote") << "vuvu" << none << "MO" << "O'Q" << "U9" << "O'Q";
        // A barcode reaches no table: the CR inside is removed, so 12 CR 34 gives 1234.
        QTest::newRow("vuvu barcode") << "vuvu" << none << "BA" << "12" + CR + "34" << "1234" << "12" + CR + "34";
        // STX and ETX are stripped to Q1, which is found in VW_USERINFO_ETC2; unlike vuvu, the
        // first argument is replaced by the result.
        QTest::newRow("zavo QR from its view") << "zavo" << none << "MO" << STX + "Q1" + ETX << "B1" << "B1";
        QTest::newRow("zavo barcode") << "zavo" << none << "BA" << STX + "Q1" + ETX << "Q1" << "Q1";
        QTest::newRow("dizu QR in time") << "dizu" << none << "MOT" << "SY" + kFresh + "12345" + CR << "S1" << "S1";
        // The stamp is an hour before the clock, so the time check refuses it and the input stays
        // as given.
        QTest::newRow("dizu QR too old") << "dizu" << none << "MOT" << "SY" + kStale + "12345" << "Mobile Time Exceed"
                                         << "SY" + kStale + "12345";
        QTest::newRow("dizu barcode") << "dizu" << none << "BA" << "1" + CR << "1" + CR << "1" + CR;
        // zare's QR code is its stamp alone
        QTest::newRow("zare QR") << "zare" << none << "MOT" << " " + kFresh + CR << "W1234" << "W1234";
        // A DEPT_NAME holding 보건 cuts the last character, so W1234 becomes W123; the 보건 card row
        // below does the same to 123.
        QTest::newRow("zare QR, 보건") << "zare" << QStringList{"DEPT_NAME=보건과"} << "MOT" << kFresh << "W123" << "W123";
        QTest::newRow("zare QR too old, 보건") << "zare" << QStringList{"DEPT_NAME=보건과"} << "MOT" << kStale + CR
                                              << "Mobile Time Exceed" << kStale;
        // Only the digits before ETX count: letters, the blank and NUL are dropped and the X after
        // ETX is ignored, giving 123.
        QTest::newRow("zare card") << "zare" << none << "RF" << "ABC1 2" + NUL + "3" + ETX + "X" << "123" << "123";
        QTest::newRow("zare card, 보건") << "zare" << QStringList{"DEPT_NAME=보건"} << "RF" << "ABC123" + ETX << "12" << "12";
        QTest::newRow("zare barcode") << "zare" << none << "BA" << STX + " 12" + CR + " " + ETX + LF << "12" << "12";
        QTest::newRow("zare barcode, other department") << "zare" << QStringList{"DEPT_NAME=공대"} << "BA" << "123" << "123" << "123";
        QTest::newRow("dida QR") << "dida" << none << "MOT" << "XMMQR1" + kFresh + "12345" + CR << "U1" << "U1";
        // The refusal takes the 2|QR1^message form even without the locker settings.
        QTest::newRow("dida QR too old") << "dida" << none << "MOT" << "XMMQR1" + kStale + "12345"
                                         << "2|QR1^Mobile Time Exceed" << "XMMQR1" + kStale + "12345";
        // The first six characters and the blank are dropped and reading stops at ETX, giving
        // ABCDEFGH7; without ETX, the next row returns empty.
        QTest::newRow("dida card") << "dida" << none << "RF" << "123456ABCDEFGH 7" + ETX + "Z" << "ABCDEFGH7" << "ABCDEFGH7";
        QTest::newRow("dida card without ETX") << "dida" << none << "RF" << "123456ABCDEFGH 7" << "" << "123456ABCDEFGH 7";
        QTest::newRow("dida barcode") << "dida" << none << "BA" << " U101" + CR + LF << "U101" << "U101";
        QTest::newRow("dida other type") << "dida" << none << "MO" << "U101" << "" << "U101";
        QTest::newRow("dida locker: QR accepted") << "dida" << locker << "MOT" << "XMMQR1" + kFresh + "12345" << "1|U1" << "1|U1";
        // U2 is refused with 분실, a code DENY_BLOCK_CODE lists; its block row comes from
        // siteTables().
        QTest::newRow("dida locker: QR of a blocked user") << "dida" << locker << "MOT" << "XMMQR2" + kFresh + "12345"
                                                           << "2|U2^분실" << "2|U2^분실";
        // XX01 matches no user, so the answer carries UNIDENTIFIED_MSG with the ID cut to XX.
        QTest::newRow("dida locker: unknown card") << "dida" << locker << "BA" << "XX01" << "2|XX^미등록" << "2|XX^미등록";
        QTest::newRow("dida locker: QR too old") << "dida" << locker << "MOT" << "XMMQR1" + kStale + "12345"
                                                 << "2|QR1^Mobile Time Exceed" << "XMMQR1" + kStale + "12345";
    }
    void rules()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, settings);
        QFETCH(QString, type);
        QFETCH(QString, input);
        NormalizeFixture f(site);
        // Both data sources point at the same file, because the QR tables and the user and block
        // tables all live in m_db.
        f.ctx.settings.DSN1 = f.ctx.settings.DSN2 = m_db.connection();
        for (const QString &s : settings)
            *f.ctx.settings.find(s.section(u'=', 0, 0)) = s.section(u'=', 1);
        QTEST(f.normalize(type, input), "result");
        QTEST(f.after, "after");
    }

    void lookupLines()
    {
        NormalizeFixture f("zu");
        f.ctx.settings.DSN2 = m_db.connection();
        f.ctx.LogMode = 9;
        QCOMPARE(GetMobileDbData(f.ctx, "KH1", QrTable::IdCardQr, "vuvu대학"), QString("20231234"));
        QCOMPARE(GetMobileDbData(f.ctx, "KH9", QrTable::IdCardQr, "vuvu대학"), QString("INVALID DATA"));
        // Only lines starting with GetMobileDbData are compared, so the other lines LogMode 9
        // writes don't matter.
        QCOMPARE(f.log().filter(QRegularExpression("^GetMobileDbData")),
                 QStringList({"GetMobileDbData: vu 학번 획득 성공 [KH1]", "GetMobileDbData: vu 학번 획득 실패 [KH9]"}));
    }

    void aDataSourceThatFailsFindsNothing()
    {
        NormalizeFixture f("vuvu");
        // NoCreat=1 keeps the SQLite ODBC driver from creating the missing file, so the connection
        // itself fails.
        f.ctx.settings.DSN2 = "DRIVER=SQLite3;Database=" + f.home.path("missing.db") + ";NoCreat=1;";
        QCOMPARE(f.normalize("MO", "KH1"), QString("INVALID DATA"));
        QVERIFY(f.log().first().startsWith("RUN_SQL_DSN: "));
    }

    void theDidaTimeFailureLeavesWithoutTheReturnLine()
    {
        NormalizeFixture f("dida");
        f.ctx.LogMode = 9;
        f.normalize("MOT", "XMMQR1" + kStale + "12345");
        // No ReturnStr line means the call leaves before its exit trace when the dida time check
        // fails.
        QVERIFY(!f.log().join(u'\n').contains("ReturnStr"));
    }

private:
    SqliteFile m_db;
};

QTEST_GUILESS_MAIN(TestDbRules)
#include "test_db_rules.moc"
