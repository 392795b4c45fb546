// The RF sites that resolve a card or USIM through the site database, on SQLite through its
// ODBC driver: what each frame delivers, the beeps, and the lines.
#include "channel_rig.h"
#include "frame_bytes.h"
#include "sites/hanse.h"
#include "sqlite_file.h"
#include "startup/write_log.h"

#include <QTest>

namespace {

// The rows exercise each lookup's edges: padded values that must come back trimmed, quotes that
// the SQL literal must double ('B''Q', 'O''1'), in-use flags of '1' that the USIM queries exclude,
// and NULL columns that either fail the read or count as empty. Each umcs_mast row holds a number,
// its stored round in mast_isfg and the mast_dngb digit.
const QStringList kTables{
    QStringLiteral("CREATE TABLE vw_gate (barcode_no TEXT, mast_usim TEXT, mast_usyn TEXT)"),
    QStringLiteral("INSERT INTO vw_gate VALUES (' B2019 ', 'USIM01', '0'), ('B2020', 'USIM02', '1'),"
                   " ('B''Q', 'O''1', '0'), (NULL, 'USIM03', '0')"),
    QStringLiteral("CREATE TABLE umcs_mast (mast_idno TEXT, mast_isfg TEXT, mast_bacd TEXT, mast_dngb TEXT,"
                   " mast_usim TEXT, mast_usyn INTEGER)"),
    QStringLiteral("INSERT INTO umcs_mast VALUES ('20191234', ' 2 ', 'x', ' 1 ', 'USIMW1', 0),"
                   " ('20191235', '3', 'x', '1', 'USIMW2', 1), ('123456', '2', 'x', '9', NULL, 0),"
                   " ('2019123456', '2', 'x', '9', NULL, 0), ('20191236', NULL, 'x', '7', NULL, 0),"
                   " ('20201234', '5', 'x', '4', 'USIMW3', 0), (NULL, '1', 'x', '1', 'USIMW4', 0)"),
    QStringLiteral("CREATE TABLE HSBARCODE (USERID TEXT, HSBARCODE TEXT, RFID TEXT)"),
    QStringLiteral("INSERT INTO HSBARCODE VALUES (' U001 ', 'H1', '1A2B3C4D'), (NULL, 'H2', '1A2B3C4F')"),
};

// Builds a rig for one site on the shared SQLite file. Trace logging is the default so that reads
// can check the read's final line; tests that want only the lookup lines switch to File after
// construction.
struct Fixture : ChannelRig {
    Fixture(const QString &site, const SqliteFile &db) : ChannelRig(site)
    {
        // The ODBC connection string for the file. aFailedQueryIsNotFound overwrites it to reach a
        // file that cannot be opened.
        ctx.settings.DSN1 = db.connection();
        ctx.LogMode = LogFlag::Trace;
    }
};

} // namespace

// All tests share one database that is filled once and only read, so every row stays as the data
// tables describe it.
class TestRfSiteDb : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before the first test, so every Fixture sees these tables.
    void initTestCase() { m_db.exec(kTables); }

    void reads_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed"); // Enter as \r
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("line"); // the read's last log line; "" for none

        // The byte after STX and x picks the zo kind: B and @ are cards, A is a USIM, and anything
        // else only logs the raw frame, with no typing and no beep. A card's leading C becomes 8,
        // an odd length gets a leading 0 (1234567 becomes 01234567), and blanks and NUL padding
        // are dropped.
        QTest::newRow("zo card C becomes 8") << "zo" << frameBytes("<STX>Bx C1234567<ETX>") << "81234567\r" << 0 << "after buff=[81234567]";
        QTest::newRow("zo card odd length") << "zo" << frameBytes("<STX>Bx1234567<ETX>") << "01234567\r" << 0 << "after buff=[01234567]";
        QTest::newRow("zo card even length") << "zo" << frameBytes("<STX>Bx12345678<ETX>") << "12345678\r" << 0 << "after buff=[12345678]";
        QTest::newRow("zo card @, padding dropped") << "zo" << frameBytes("<STX>@x 1234 5678<NUL><NUL><ETX>") << "12345678\r" << 0 << "after buff=[12345678]";
        QTest::newRow("zo other kind") << "zo" << frameBytes("<STX>Zx12345678<ETX>") << "" << 0 << "before buff=[\x02Zx12345678\x03]";
        QTest::newRow("zo card without ETX") << "zo" << frameBytes("<STX>Bx1234") << "" << 0 << "comReadRF_OnComm: Invalid procedure call or argument";
        // The USIM is trimmed before the lookup and the barcode after it: " USIM01" finds ' B2019
        // ' and types B2019.
        QTest::newRow("zo USIM") << "zo" << frameBytes("<STX>Ax USIM01<ETX>") << "B2019\r" << 0 << "after buff=[B2019]";
        QTest::newRow("zo USIM with a quote") << "zo" << frameBytes("<STX>AxO'1<ETX>") << "B'Q\r" << 0 << "after buff=[B'Q]";
        // USIM02 is stored with mast_usyn '1', which the query's mast_usyn ='0' excludes, so it
        // counts as not found and beeps.
        QTest::newRow("zo USIM not in use") << "zo" << frameBytes("<STX>AxUSIM02<ETX>") << "" << 1
                                            << "comReadRF_OnComm: zo USIM으로 학번 획득실패 [USIM02]";
        // A matching row whose barcode is NULL ends in an error line, not a beep.
        QTest::newRow("zo USIM without barcode") << "zo" << frameBytes("<STX>AxUSIM03<ETX>") << "" << 0
                                                 << "comReadRF_OnComm: Invalid use of Null";
        // A USIM of only a blank and a NUL runs no lookup, and the last line shows the raw frame
        // with the NUL in it.
        QTest::newRow("zo USIM empty") << "zo" << frameBytes("<STX>Ax <NUL><ETX>") << "" << 0
                                      << QStringLiteral("before buff=[\x02" "Ax ") + QChar(0) + QStringLiteral("\x03]");

        // After STX, x and SI, a 원광 card is a number followed by a two-character round, which must
        // equal the trimmed mast_isfg. Here 20191234 with round 02 matches ' 2 ' and is typed with
        // mast_dngb and mast_isfg after it: 20191234, 1, 2 gives 2019123412.
        QTest::newRow("원광 card, round matches") << "원광" << frameBytes("<STX>x<SI>2019123402<ETX>") << "2019123412\r" << 0
                                                   << "comReadRF_OnComm:RF 인증 성공, ID=[2019123412]";
        // Round 03 against a stored 2 rejects the read with a beep. The line names the read and,
        // in the second brackets, the stored round.
        QTest::newRow("원광 card, round differs") << "원광" << frameBytes("<STX>x<SI>2019123403<NUL><ETX><CR><LF>") << "" << 1
                                                  << "comReadRF_OnComm:RF 인증 실패(회차), ID=[2019123403]-[2]";
        QTest::newRow("원광 card, stored round 3, read 02") << "원광" << frameBytes("<STX>x<SI>2019123502<ETX>") << "" << 1
                                                           << "comReadRF_OnComm:RF 인증 실패(회차), ID=[2019123502]-[3]";
        // These two rows fix how numbers shorter or longer than eight characters are typed, which
        // is not the eight-character rule above.
        QTest::newRow("원광 short number") << "원광" << frameBytes("<STX>x<SI>12345602<ETX>") << "123456\r" << 0
                                           << "comReadRF_OnComm:RF 인증 성공, ID=[123456]";
        QTest::newRow("원광 ten-character number") << "원광" << frameBytes("<STX>x<SI>201912345602<ETX>") << "20191234562\r" << 0
                                                   << "comReadRF_OnComm:RF 인증 성공, ID=[20191234562]";
        // A NULL mast_isfg counts as round 0, so a read round of 00 passes. Nothing is typed for
        // it, so 20191236 is followed only by its 7.
        QTest::newRow("원광 NULL round reads 0") << "원광" << frameBytes("<STX>x<SI>2019123600<ETX>") << "201912367\r" << 0
                                                 << "comReadRF_OnComm:RF 인증 성공, ID=[201912367]";
        QTest::newRow("원광 card not found") << "원광" << frameBytes("<STX>x<SI>9999999902<ETX>") << "" << 1
                                             << "comReadRF_OnComm:RF로 학번 획득실패 [9999999902]";
        // A card of one character is shorter than the two-character round, so the read ends in an
        // error line instead of a lookup.
        QTest::newRow("원광 card of one character") << "원광" << frameBytes("<STX>x<SI>2<ETX>") << "" << 0
                                                    << "comReadRF_OnComm: Invalid procedure call or argument";
        // After DLE the rest is a USIM and no round is compared: USIMW3, with mast_isfg 5, passes
        // and types 20201234, then 4, then 5.
        QTest::newRow("원광 USIM, no round check") << "원광" << frameBytes("<STX>x<DLE>USIMW3<ETX>") << "2020123445\r" << 0
                                                   << "comReadRF_OnComm:USIM 인증 성공, ID=[2020123445]";
        QTest::newRow("원광 USIM not in use") << "원광" << frameBytes("<STX>x<DLE>USIMW2<ETX>") << "" << 1
                                              << "comReadRF_OnComm:USIM으로 학번 획득실패 [USIMW2]";
        QTest::newRow("원광 USIM without number") << "원광" << frameBytes("<STX>x<DLE>USIMW4<ETX>") << "" << 0
                                                  << "comReadRF_OnComm: Invalid use of Null";
        // A kind byte other than SI or DLE beeps and logs the frame in hex.
        QTest::newRow("원광 other kind") << "원광" << frameBytes("<STX>xA2019123402<ETX>") << "" << 1
                                         << "원광 :Comm[ before Hexbuff=[0278413230313931323334303203]";

        // 한세 trims the blanks from the RFID serial after STX and x, looks it up, and types the
        // trimmed USERID. A serial of seven or nine characters runs no lookup and only logs the
        // raw frame.
        QTest::newRow("한세") << "한세" << frameBytes("<STX>x1A2B3C4D<ETX>") << "U001\r" << 0 << "after buff=[U001]";
        QTest::newRow("한세 blanks around the serial") << "한세" << frameBytes("<STX>x 1A2B3C4D <ETX>") << "U001\r" << 0 << "after buff=[U001]";
        QTest::newRow("한세 nine characters") << "한세" << frameBytes("<STX>xy1A2B3C4D<ETX>") << "" << 0 << "before buff=[\x02xy1A2B3C4D\x03]";
        QTest::newRow("한세 seven characters") << "한세" << frameBytes("<STX>x1A2B3C4<ETX>") << "" << 0 << "before buff=[\x02x1A2B3C4\x03]";
        // An unknown serial logs the failure but, unlike zo and 원광, does not beep.
        QTest::newRow("한세 unknown serial") << "한세" << frameBytes("<STX>x1A2B3C4E<ETX>") << "" << 0
                                             << "Get_RfUserId: RFSerial 값으로 학번 획득실패 [1A2B3C4E]";
        // The frame must end in ETX; with a CR in its place the read ends in an error line.
        QTest::newRow("한세 CR before ETX") << "한세" << frameBytes("<STX>x1A2B3C4D<CR>") << "" << 0
                                            << "comReadRF_OnComm: Invalid procedure call or argument";
    }
    // Each row builds a fresh rig, so its beeps and log lines count from zero.
    void reads()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(int, beeps);
        QFETCH(QString, line);
        Fixture f(site, m_db);
        f.read(bytes);
        QCOMPARE(f.typed(), typed);
        QCOMPARE(f.beeps, beeps);
        const QStringList lines = f.logLines();
        QCOMPARE(lines.isEmpty() ? QString() : lines.last(), line);
        QCOMPARE(f.ctx.LastErrorText, QString()); // every query ran
    }

    // The statement each lookup runs, the read's value quoted in it.
    void statements_data()
    {
        // The statement is matched as RUN_SQL_DSN logs it, so the quoting is checked exactly: each
        // single quote in the read value appears doubled inside the literal.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sql");
        QTest::newRow("zo USIM") << "zo" << frameBytes("<STX>AxUSIM01<ETX>")
                                 << "SELECT barcode_no FROM vw_gate Where mast_usim = 'USIM01' And mast_usyn ='0'";
        QTest::newRow("zo USIM with a quote") << "zo" << frameBytes("<STX>AxO'1<ETX>")
                                              << "SELECT barcode_no FROM vw_gate Where mast_usim = 'O''1' And mast_usyn ='0'";
        // The 원광 card query uses the number with its two-character round removed. The USIM query
        // compares mast_usyn to a number, not to a string.
        QTest::newRow("원광 card: the number without its round")
            << "원광" << frameBytes("<STX>x<SI>2019123402<ETX>")
            << "SELECT mast_idno, mast_isfg, mast_bacd, mast_dngb FROM umcs_mast WHERE mast_idno = '20191234' ";
        QTest::newRow("원광 USIM") << "원광" << frameBytes("<STX>x<DLE>USIM'3<ETX>")
                                   << "SELECT mast_idno, mast_isfg, mast_bacd, mast_dngb FROM umcs_mast"
                                      " WHERE mast_usim = 'USIM''3' And mast_usyn = 0 ";
        QTest::newRow("한세") << "한세" << frameBytes("<STX>x1A2B'C4D<ETX>")
                              << "Select USERID, HSBARCODE From HSBARCODE Where RFID = '1A2B''C4D'";
    }
    void statements()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sql);
        Fixture f(site, m_db);
        f.read(bytes);
        QVERIFY(f.logLines().contains(QStringLiteral("RUN_SQL_DSN: SQL=[") + sql + u']'));
        QCOMPARE(f.ctx.LastErrorText, QString());
    }

    // The lines that name a failed or found lookup are written in every logging mode.
    void lookupLinesInEveryMode_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // With File logging only these lookup lines remain. A 원광 round rejection beeps but writes
        // no line in this mode.
        QTest::newRow("zo found") << "zo" << frameBytes("<STX>AxUSIM01<ETX>")
                                  << QStringList{"comReadRF_OnComm: zo USIM으로 학번 획득성공 [B2019]"};
        QTest::newRow("zo not found") << "zo" << frameBytes("<STX>AxUSIM09<ETX>")
                                      << QStringList{"comReadRF_OnComm: zo USIM으로 학번 획득실패 [USIM09]"};
        QTest::newRow("한세 found") << "한세" << frameBytes("<STX>x1A2B3C4D<ETX>")
                                    << QStringList{"Get_RfUserId: RFSerial 값으로 학번 획득성공 [U001]"};
        QTest::newRow("원광 rejected: beep, no line") << "원광" << frameBytes("<STX>x<SI>2019123403<ETX>") << QStringList{};
    }
    void lookupLinesInEveryMode()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        Fixture f(site, m_db);
        f.ctx.LogMode = LogFlag::File;
        f.read(bytes);
        QCOMPARE(f.logLines(), lines);
    }

    // Get_RfUserId is called directly with a serial, so no frame parsing takes part.
    void getRfUserId_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("found, trimmed") << "1A2B3C4D" << "U001" << QStringList{"Get_RfUserId: RFSerial 값으로 학번 획득성공 [U001]"};
        // The quote is doubled only inside the SQL, so the lookup misses and the failure line
        // shows the value as it was passed.
        QTest::newRow("quote stays in the value") << "1A2B'C4D" << ""
                                                  << QStringList{"Get_RfUserId: RFSerial 값으로 학번 획득실패 [1A2B'C4D]"};
        // A row whose USERID is NULL returns an empty ID and writes no line, unlike a serial that
        // has no row.
        QTest::newRow("NULL user ID: empty, no line") << "1A2B3C4F" << "" << QStringList{};
    }
    void getRfUserId()
    {
        QFETCH(QString, serial);
        QFETCH(QString, id);
        QFETCH(QStringList, lines);
        Fixture f(QStringLiteral("한세"), m_db);
        f.ctx.LogMode = LogFlag::File;
        QCOMPARE(Get_RfUserId(f.ctx, serial), id);
        QCOMPARE(f.logLines(), lines);
    }

    void aFailedQueryIsNotFound()
    {
        Fixture f(QStringLiteral("zo"), m_db);
        // NoCreat=1 stops the driver from creating the file, so the connection fails. The read is
        // then handled like a USIM that was not found: a beep and the failure line.
        f.ctx.settings.DSN1 = QStringLiteral("DRIVER=SQLite3;Database=/nonexistent/x.db;NoCreat=1;");
        f.ctx.LogMode = LogFlag::File;
        f.read(frameBytes("<STX>AxUSIM01<ETX>"));
        QCOMPARE(f.typed(), QString());
        QCOMPARE(f.beeps, 1);
        QCOMPARE(f.logLines().last(), QStringLiteral("comReadRF_OnComm: zo USIM으로 학번 획득실패 [USIM01]"));
    }

private:
    // The temporary SQLite file behind every Fixture's DSN1, kept for the whole run.
    SqliteFile m_db;
};

// Runs the tests on a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestRfSiteDb)
#include "test_rf_site_db.moc"
