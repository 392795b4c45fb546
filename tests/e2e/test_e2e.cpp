// The whole program as a gate PC runs it: gatebridge started as a process, its readers played
// by gatebridge-sim on pseudo-terminals, the gate application played by gatebridge-receiver
// (copy-data) or a window on an X server (keystrokes).
#include "e2e_gate.h"
#include "sqlite_file.h"

#include <QDate>
#include <QFileInfo>

namespace {

// a site of the RF channel's generic rule, without site normalization
const QString kGenericSite = QStringLiteral("LIB_NAME=vodo\r\n");
// Text in quotes is sent as characters, named bytes are sent as control codes, and spaces only
// separate the tokens. Every site that uses this frame expects the number 20231234 to be typed.
const QByteArray kCardRead("<STX> \" 20231234 \" <CR> <LF> <ETX>");
// A helper window that writes each line typed into it to stdout and prints ready on stderr once it
// is up.
const QString kCaptureWindow = QStringLiteral(GATEBRIDGE_BIN_DIR "/tests/platform/keystroke_capture");

} // namespace

// Each test builds its own E2eGate, so every case starts gatebridge, three simulated readers and
// scratch folders from nothing, and tears them all down at its end.
class TestE2e : public QObject {
    Q_OBJECT
private slots:
    void copyDataReachesTheReceiver()
    {
        E2eGate gate;
        // The receiver title and S_LOCKER_NAME in the settings are the same string, Korean
        // characters included.
        QVERIFY(gate.startReceiver(QStringLiteral("Gate 게이트")));
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\nS_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate 게이트\r\n")));
        // An empty reply means the sim answered ok. The code 1 before the first bar becomes dwData
        // 1, and the ID between the bars becomes the text.
        QCOMPARE(gate.barcode.command(R"(send <STX> " 1 | 20231234 |x" <CR> <LF> <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(1), 20000);
        QCOMPARE(gate.received, QByteArray("dwData=1 cbData=16 text=20231234\n"));
        // a refusal with a Korean message: cbData counts characters, the bytes are CP949
        QCOMPARE(gate.barcode.command(QStringLiteral("send <STX> \"2|7^\" B8B8 B7E1 <ETX>")), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(2), 20000);
        // The second line holds the refusal. Its dwData is 2 and its text starts with the code 7.
        QCOMPARE(gate.received.split('\n').at(1), QByteArray("dwData=2 cbData=12 text=7^만료"));
    }

    // A frame and the start of the next one in one write, the rest later: each reaches the
    // gate application as itself, for every end test, with and without STX, whole writes and
    // byte-paced alike.
    void framesSplitAcrossWritesAreNeverGlued_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("rfReader");
        QTest::addColumn<QString>("first");  // a frame and the start of the next
        QTest::addColumn<QString>("later");  // the rest of the next
        QTest::addColumn<QStringList>("texts");
        // The byte-count rows expect only ten of the 77 padding y's in each text, so each frame is
        // cut by its length well before the pad ends, and the next STX starts the following frame.
        const QString pad = QStringLiteral(" \"%1\"").arg(QString(77, u'y'));
        // The first write holds one whole frame plus 1|66, and the second write supplies the final
        // 6 and its end byte, so the second frame arrives split across two writes.
        QTest::newRow("ETX") << "vodo" << false << R"("1|555" <ETX> "1|66")" << R"("6" <ETX>)" << QStringList{"555", "666"};
        QTest::newRow("ETX, with STX") << "vodo" << false << R"(<STX> "1|555" <ETX> <STX> "1|66")" << R"("6" <ETX>)"
                                       << QStringList{"555", "666"};
        // At site vodo, a CR ends an RF frame just as an ETX would.
        QTest::newRow("CR or ETX") << "vodo" << true << R"("1|777" <CR> "1|88")" << R"("8" <CR>)" << QStringList{"777", "888"};
        // Site 0D ends RF frames at CR only.
        QTest::newRow("CR") << "0D" << true << R"(<STX> "1|777" <CR> "1|88")" << R"("8" <CR>)" << QStringList{"777", "888"};
        QTest::newRow("byte count") << "전주" << true
                                    << R"(<STX> "xxxxxxxxxxxxxxxxx1|555")" + pad + R"( <STX> "xxxxxxxxxxxxxxxxx1|666")"
                                    << pad.trimmed() << QStringList{"555yyyyyyyyyy", "666yyyyyyyyyy"};
    }
    void framesSplitAcrossWritesAreNeverGlued()
    {
        QFETCH(QString, site);
        QFETCH(bool, rfReader);
        QFETCH(QString, first);
        QFETCH(QString, later);
        QFETCH(QStringList, texts);
        E2eGate gate;
        QVERIFY(gate.startReceiver(QStringLiteral("Gate")));
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=%1\r\nS_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate\r\n").arg(site)));
        SimReader &reader = rfReader ? gate.rf : gate.barcode;
        QStringList expected;
        // The second pass sets chunk and gap to 1 to send byte by byte. received keeps growing
        // across both passes, so expected holds both texts twice by the end, and the whole list is
        // compared.
        for (const char *pacing : {"0", "1"}) {
            QCOMPARE(reader.command(QStringLiteral("chunk ") + pacing), QString());
            QCOMPARE(reader.command(QStringLiteral("gap ") + pacing), QString());
            QCOMPARE(reader.command(QStringLiteral("send ") + first), QString());
            // This pause keeps the two writes apart, so the split lands between them.
            QCOMPARE(reader.command(QStringLiteral("wait 20")), QString());
            QCOMPARE(reader.command(QStringLiteral("send ") + later), QString());
            expected += texts;
            QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(int(expected.size())), 30000);
            QStringList received;
            // Only what follows text= on each line is kept, so dwData and cbData play no part in
            // this comparison.
            for (const QByteArray &line : gate.received.split('\n'))
                if (!line.isEmpty())
                    received << QString::fromLatin1(line.mid(line.indexOf("text=") + 5));
            QCOMPARE(received, expected);
        }
    }

    void keystrokesReachTheFocusedWindow()
    {
        const QString display = qEnvironmentVariable("GATEBRIDGE_TEST_DISPLAY");
        // Without a display to type into, the test is skipped instead of failed.
        if (display.isEmpty())
            QSKIP("GATEBRIDGE_TEST_DISPLAY is not set: no X server to type into (scripts/test starts Xvfb)");
        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        window.setProcessEnvironment(env);
        window.start(kCaptureWindow);
        QByteArray err;
        // gatebridge is not started until the window reports ready on its stderr.
        QTRY_VERIFY_WITH_TIMEOUT((err += window.readAllStandardError()).contains("ready"), 20000);

        E2eGate gate;
        gate.setEnv("DISPLAY", display); // the service itself stays offscreen; XTest types on the display
        // The xtest backend replaces stdout, so the typed lines show up in the window's output
        // instead of gatebridge's.
        QVERIFY(gate.start(kGenericSite, QStringLiteral("KEYSTROKE_BACKEND=xtest\r\n")));
        QByteArray typed;
        QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
        QTRY_VERIFY_WITH_TIMEOUT((typed += window.readAllStandardOutput()).count('\n') >= 1, 20000);
        QCOMPARE(gate.rf.command(R"(send <STX> "Ab_1-" <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT((typed += window.readAllStandardOutput()).count('\n') >= 2, 20000);
        // Both the barcode read and the RF read are typed into the same window, one line each, in
        // the order they were sent.
        QCOMPARE(typed, QByteArray("20231234\nAb_1-\n"));
        window.kill();
        window.waitForFinished();
    }

    void serialForwardingToTheMobilePort()
    {
        E2eGate gate;
        // With 포트전송 set to Y, an RF read is forwarded to the mobile port.
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\n") + QString::fromUtf8("포트전송") + QStringLiteral("=Y\r\n")));
        QCOMPARE(gate.rf.command(R"(send <STX> "12345678" <CR>)"), QString());
        // The sim collects 10 bytes within 20000 ms. They are the frame exactly as sent: STX as
        // 02, the digits as 31 to 38, and CR as 0D, so the framing bytes are forwarded as well.
        QCOMPARE(gate.mobile.command("receive 10 20000"), QStringLiteral("received 0231323334353637380D\n"));
        // Right after forwarding, no line has reached stdout, so the forwarded read was not typed.
        QVERIFY(!gate.typedLines(1));
    }

    void readerPulledOutAndPluggedBack()
    {
        E2eGate gate;
        QVERIFY(gate.start(kGenericSite));
        // The old path is saved now, because plug creates a new pseudo-terminal and portPath then
        // returns that newer path.
        const QString before = gate.barcode.portPath();
        QCOMPARE(gate.barcode.command("unplug"), QString());
        // First the test waits for gatebridge to release the old port, then for it to open the new
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(gate.program.processId(), before), 20000);
        QVERIFY(gate.barcode.command("plug").startsWith("device /dev/"));
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(gate.program.processId(), gate.barcode.portPath()), 30000);
        QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(1), 20000);
        QCOMPARE(gate.typed, QByteArray("20231234\n"));
        // the other readers never noticed
        QCOMPARE(gate.rf.command(R"(send <STX> "5" <ETX>)"), QString());
        // typed keeps growing, so this check sees the barcode line and the RF line together.
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(2), 20000);
        QCOMPARE(gate.typed, QByteArray("20231234\n5\n"));
    }

    void secondInstanceIsRefused()
    {
        E2eGate gate;
        QVERIFY(gate.start(kGenericSite));
        const auto iniBytes = [&gate] {
            QFile ini(gate.home.filePath(QStringLiteral("TOLVANEX.ini")));
            // The ini bytes are joined with the file's modification time, so even a rewrite of
            // identical bytes would change this value.
            return ini.open(QIODevice::ReadOnly) ? ini.readAll() + QByteArray::number(QFileInfo(ini).lastModified().toMSecsSinceEpoch()) : QByteArray();
        };
        const QByteArray settingsBefore = iniBytes();
        QProcess second;
        second.setProcessEnvironment(gate.env());
        second.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), {QStringLiteral("1")});
        // The refused instance has to exit on its own within 30 s, with code 0, and print the
        // refusal text on stderr.
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("이 프로그램은 두번 실행될 수 없슴니다.")));
        // the refused start touched neither the first one's log nor its settings
        QVERIFY(!gate.log().contains("refused"));
        QCOMPARE(iniBytes(), settingsBefore);
        // the first still owns the readers
        QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(1), 20000);
        QCOMPARE(gate.typed, QByteArray("20231234\n"));
    }

    // One read of each channel at sites that confirm IDs in their own database (an SQLite
    // file through the SQLite ODBC driver): 서강's QR table on the mobile reader, 한세's RF
    // serial table on the RF reader; the barcode reader of 서강 hands the card number over.
    void eachChannelAtADatabaseSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QByteArray>("typed");
        // The QR codes end in a stamp one hour ahead of or behind the current time. valid and
        // expired are stored in IDCARD_QR, and unknown is not.
        const QString valid = "_SGQRE2E0000000001" + QDateTime::currentDateTime().addSecs(3600).toString("yyyyMMddHHmmss");
        const QString unknown = "_SGQRE2E0000000099" + QDateTime::currentDateTime().addSecs(3600).toString("yyyyMMddHHmmss");
        const QString expired = "_SGQRE2E0000000002" + QDateTime::currentDateTime().addSecs(-3600).toString("yyyyMMddHHmmss");
        QTest::newRow("서강 barcode") << "서강대학교" << 3 << QString(kCardRead) << QByteArray("20231234\n");
        QTest::newRow("서강 mobile QR issued") << "서강대학교" << 2 << "<STX> \"" + valid + "\" <ETX>" << QByteArray("20231234\n");
        // A code missing from IDCARD_QR is answered INVALID QR. A stored code whose stamp has
        // passed is answered TIME OVER.
        QTest::newRow("서강 mobile QR not issued") << "서강대학교" << 2 << "<STX> \"" + unknown + "\" <ETX>" << QByteArray("INVALID QR\n");
        QTest::newRow("서강 mobile QR expired") << "서강대학교" << 2 << "<STX> \"" + expired + "\" <ETX>" << QByteArray("TIME OVER\n");
        QTest::newRow("서강 RF") << "서강대학교" << 1 << R"(<STX> "1A2B3C4D" <ETX>)" << QByteArray("1A2B3C4D\n");
        // At 한세, the HSBARCODE row whose RFID is A1B2C3D4 supplies the typed USERID, so the
        // leading x in the frame is not part of the key.
        QTest::newRow("한세 RF serial in the table") << "한세대학교" << 1 << R"(<STX> "xA1B2C3D4" <ETX>)" << QByteArray("20231234\n");
        // QtTest runs each _data function before its test, so the test can store these exact codes
        // in the table it builds.
        m_valid = valid;
        m_expired = expired;
    }
    void eachChannelAtADatabaseSite()
    {
        QFETCH(QString, site);
        QFETCH(int, reader);
        QFETCH(QString, frame);
        QFETCH(QByteArray, typed);
        // Each row gets a new database file, so no row sees another row's tables.
        SqliteFile db;
        db.exec({"CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)",
                 "INSERT INTO IDCARD_QR VALUES ('" + m_valid + "', '20231234'), ('" + m_expired + "', '20190001')",
                 "CREATE TABLE HSBARCODE (RFID TEXT, USERID TEXT, HSBARCODE TEXT)",
                 "INSERT INTO HSBARCODE VALUES ('A1B2C3D4', '20231234', 'B1')"});
        E2eGate gate;
        QVERIFY(gate.start("LIB_NAME=" + site + "\r\nDSN1=" + db.connection() + "\r\n"));
        // Slot 0 is left empty, so the reader numbers 1 to 3 line up with com1 to com3.
        SimReader *readers[] = {nullptr, &gate.rf, &gate.mobile, &gate.barcode};
        QCOMPARE(readers[reader]->command("send " + frame), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(1), 20000);
        QCOMPARE(gate.typed, typed);
        // Any Err in today's log fails the row, and the whole log is shown as the failure text.
        QVERIFY2(!gate.log().contains("Err"), gate.log().constData());
    }

    // Site dida in locker mode: each reader's ID goes through the user checks in the site's
    // database (a QR first through the QR table) and the answer reaches the gate application
    // by window message. The mobile reader ends its codes with CR, so its reads end by the
    // poll limit.
    void lockerAnswersAfterTheUserChecks_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QByteArray>("received");
        // a dida QR code: "QMM", the user ID, the stamp, a five-digit serial
        const auto code = [](const char *id, int age) {
            return "QMM" + QString(id) + QDateTime::currentDateTime().addSecs(-age).toString("yyyyMMddHHmmss") + "00001";
        };
        // Mobile frames are the quoted code followed by CR, with no STX and no ETX.
        const auto qr = [](const QString &c) { return '"' + c + "\" <CR>"; };
        // This is the only code stored in IDCARD_QR. It maps to 20230040, whose patron type 40 is
        // on the DENY_PAT_CODE list.
        m_issued = code("20230040", 0);
        // Across these rows, cbData is twice the text's character count. For example, 20231234 has
        // 8 characters and a cbData of 16.
        QTest::newRow("RF card") << 1 << R"(<STX> "000002023123401" <ETX>)" << QByteArray("dwData=1 cbData=16 text=20231234\n");
        // This card ends in the same 01 as the row above, but its user's stored cnt is 2, so the
        // issue check refuses it with DENY_ISSUE_MSG.
        QTest::newRow("RF replaced card") << 1 << R"(<STX> "000002022077701" <ETX>)"
                                          << QByteArray("dwData=2 cbData=24 text=20220777^구카드\n");
        // 20230002 has block code L, which DENY_BLOCK_CODE lists with its message.
        QTest::newRow("barcode blocked user") << 3 << R"(<STX> "2023000201" <ETX>)"
                                              << QByteArray("dwData=2 cbData=22 text=20230002^정지\n");
        // The stored expiry of 20190001 has passed, so USE_EXPRD_DATE refuses it with
        // EXPRD_DATE_MSG.
        QTest::newRow("barcode expired user") << 3 << R"(<STX> "2019000101" <ETX>)"
                                              << QByteArray("dwData=2 cbData=22 text=20190001^만료\n");
        QTest::newRow("mobile QR, refused patron type") << 2 << qr(m_issued)
                                                        << QByteArray("dwData=2 cbData=26 text=20230040^출입불가\n");
        // This code is absent from IDCARD_QR, yet it is refused for its hour-old stamp, so the age
        // check runs before the QR lookup.
        QTest::newRow("mobile QR too old") << 2 << qr(code("20231234", 3600))
                                           << QByteArray("dwData=2 cbData=54 text=20231234^Mobile Time Exceed\n");
        // A fresh code that is absent from IDCARD_QR is answered INVALID DATA along with
        // UNIDENTIFIED_MSG.
        QTest::newRow("mobile QR never issued") << 2 << qr(code("20239999", 0))
                                                << QByteArray("dwData=2 cbData=32 text=INVALID DATA^미등록\n");
    }
    void lockerAnswersAfterTheUserChecks()
    {
        QFETCH(int, reader);
        QFETCH(QString, frame);
        QFETCH(QByteArray, received);
        SqliteFile db;
        // The users table has the five columns that SQL1 selects, in the same order.
        db.exec({"CREATE TABLE users (id TEXT, pat TEXT, dept TEXT, cnt TEXT, exp TEXT)",
                 "INSERT INTO users VALUES ('20231234', '20', 'A', '1', '20991231'), ('20230002', '20', 'A', '1', '20991231'),"
                 " ('20190001', '20', 'A', '1', '20200228'), ('20230040', '40', 'A', '1', '20991231'),"
                 " ('20220777', '20', 'A', '2', '20991231')",
                 "CREATE TABLE blocks (id TEXT, code TEXT)", "INSERT INTO blocks VALUES ('20230002', 'L')",
                 "CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)",
                 "INSERT INTO IDCARD_QR VALUES ('" + m_issued + "', '20230040')"});
        E2eGate gate;
        QVERIFY(gate.startReceiver(QStringLiteral("Gate")));
        // DSN1 and DSN2 both point at the same file, which holds the users, blocks and QR tables.
        QVERIFY(gate.start("LIB_NAME=dida대학교\r\nS_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate\r\nMOBILE_CHECK=600\r\n"
                           "DSN1=" + db.connection() + "\r\nDSN2=" + db.connection() + "\r\n"
                           "SQL1=SELECT id, pat, dept, cnt, exp FROM users WHERE id = '#USER_ID#'\r\n"
                           "BLOCK_SQL=SELECT code FROM blocks WHERE id = '#USER_ID#'\r\nDENY_BLOCK_CODE=L|정지\r\n"
                           "USE_DENY_PAT=Y\r\nDENY_PAT_CODE=40-출입불가\r\nUSE_EXPRD_DATE=Y\r\nEXPRD_DATE_MSG=만료\r\n"
                           "UNIDENTIFIED_MSG=미등록\r\nUSE_ISSUE_CNT_CHECK=Y\r\nDENY_ISSUE_MSG=구카드\r\n"));
        SimReader *readers[] = {nullptr, &gate.rf, &gate.mobile, &gate.barcode};
        QCOMPARE(readers[reader]->command("send " + frame), QString());
        // The timeout is longer here because mobile reads end only when the poll limit is reached.
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(1), 60000);
        QCOMPARE(gate.received, received);
    }

private:
    // The _data functions fill these members, and their test functions read them afterwards.
    QString m_valid, m_expired, m_issued;
};

QTEST_GUILESS_MAIN(TestE2e)
#include "test_e2e.moc"
