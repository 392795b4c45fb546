// The whole program as a gate PC runs it: gatebridge started as a process, its readers played
// by gatebridge-sim on pseudo-terminals, the gate application played by gatebridge-receiver
// (copy-data) or a window on an X server (keystrokes).
#include "e2e_gate.h"
#include "sqlite_file.h"

#include <QDate>

namespace {

// a site of the RF channel's generic rule, without site normalization
const QString kGenericSite = QStringLiteral("LIB_NAME=vodo\r\n");
const QByteArray kCardRead("<STX> \" 20231234 \" <CR> <LF> <ETX>");
const QString kCaptureWindow = QStringLiteral(GATEBRIDGE_BIN_DIR "/tests/platform/keystroke_capture");

QByteArray logOf(const E2eGate &gate)
{
    QFile f(gate.home.filePath("gatebridge_" + QDate::currentDate().toString("MMdd") + ".log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestE2e : public QObject {
    Q_OBJECT
private slots:
    void copyDataReachesTheReceiver()
    {
        E2eGate gate;
        QVERIFY(gate.startReceiver(QStringLiteral("Gate 게이트")));
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\nS_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate 게이트\r\n")));
        QCOMPARE(gate.barcode.command(R"(send <STX> " 1 | 20231234 |x" <CR> <LF> <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(1), 20000);
        QCOMPARE(gate.received, QByteArray("dwData=1 cbData=16 text=20231234\n"));
        // a refusal with a Korean message: cbData counts characters, the bytes are CP949
        QCOMPARE(gate.barcode.command(QStringLiteral("send <STX> \"2|7^\" B8B8 B7E1 <ETX>")), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(2), 20000);
        QCOMPARE(gate.received.split('\n').at(1), QByteArray("dwData=2 cbData=12 text=7^만료"));
    }

    void keystrokesReachTheFocusedWindow()
    {
        const QString display = qEnvironmentVariable("GATEBRIDGE_TEST_DISPLAY");
        if (display.isEmpty())
            QSKIP("GATEBRIDGE_TEST_DISPLAY is not set: no X server to type into (scripts/test starts Xvfb)");
        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        window.setProcessEnvironment(env);
        window.start(kCaptureWindow);
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += window.readAllStandardError()).contains("ready"), 20000);

        E2eGate gate;
        gate.setEnv("DISPLAY", display); // the service itself stays offscreen; XTest types on the display
        QVERIFY(gate.start(kGenericSite, QStringLiteral("KEYSTROKE_BACKEND=xtest\r\n")));
        QByteArray typed;
        QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
        QTRY_VERIFY_WITH_TIMEOUT((typed += window.readAllStandardOutput()).count('\n') >= 1, 20000);
        QCOMPARE(gate.rf.command(R"(send <STX> "Ab_1-" <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT((typed += window.readAllStandardOutput()).count('\n') >= 2, 20000);
        QCOMPARE(typed, QByteArray("20231234\nAb_1-\n"));
        window.kill();
        window.waitForFinished();
    }

    void serialForwardingToTheMobilePort()
    {
        E2eGate gate;
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\n") + QString::fromUtf8("포트전송") + QStringLiteral("=Y\r\n")));
        QCOMPARE(gate.rf.command(R"(send <STX> "12345678" <CR>)"), QString());
        QCOMPARE(gate.mobile.command("receive 10 20000"), QStringLiteral("received 0231323334353637380D\n"));
        QVERIFY(!gate.typedLines(1));
    }

    void readerPulledOutAndPluggedBack()
    {
        E2eGate gate;
        QVERIFY(gate.start(kGenericSite));
        const QString before = gate.barcode.portPath();
        QCOMPARE(gate.barcode.command("unplug"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(gate.program.processId(), before), 20000);
        QVERIFY(gate.barcode.command("plug").startsWith("device /dev/"));
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(gate.program.processId(), gate.barcode.portPath()), 30000);
        QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(1), 20000);
        QCOMPARE(gate.typed, QByteArray("20231234\n"));
        // the other readers never noticed
        QCOMPARE(gate.rf.command(R"(send <STX> "5" <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(2), 20000);
        QCOMPARE(gate.typed, QByteArray("20231234\n5\n"));
    }

    void secondInstanceIsRefused()
    {
        E2eGate gate;
        QVERIFY(gate.start(kGenericSite));
        QProcess second;
        second.setProcessEnvironment(gate.env());
        second.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), {QStringLiteral("1")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("이 프로그램은 두번 실행될 수 없슴니다.")));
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
        const QString valid = "_SGQRE2E0000000001" + QDateTime::currentDateTime().addSecs(3600).toString("yyyyMMddHHmmss");
        const QString unknown = "_SGQRE2E0000000099" + QDateTime::currentDateTime().addSecs(3600).toString("yyyyMMddHHmmss");
        const QString expired = "_SGQRE2E0000000002" + QDateTime::currentDateTime().addSecs(-3600).toString("yyyyMMddHHmmss");
        QTest::newRow("서강 barcode") << "서강대학교" << 3 << QString(kCardRead) << QByteArray("20231234\n");
        QTest::newRow("서강 mobile QR issued") << "서강대학교" << 2 << "<STX> \"" + valid + "\" <ETX>" << QByteArray("20231234\n");
        QTest::newRow("서강 mobile QR not issued") << "서강대학교" << 2 << "<STX> \"" + unknown + "\" <ETX>" << QByteArray("INVALID QR\n");
        QTest::newRow("서강 mobile QR expired") << "서강대학교" << 2 << "<STX> \"" + expired + "\" <ETX>" << QByteArray("TIME OVER\n");
        QTest::newRow("서강 RF") << "서강대학교" << 1 << R"(<STX> "1A2B3C4D" <ETX>)" << QByteArray("1A2B3C4D\n");
        QTest::newRow("한세 RF serial in the table") << "한세대학교" << 1 << R"(<STX> "xA1B2C3D4" <ETX>)" << QByteArray("20231234\n");
        m_valid = valid;
        m_expired = expired;
    }
    void eachChannelAtADatabaseSite()
    {
        QFETCH(QString, site);
        QFETCH(int, reader);
        QFETCH(QString, frame);
        QFETCH(QByteArray, typed);
        SqliteFile db;
        db.exec({"CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)",
                 "INSERT INTO IDCARD_QR VALUES ('" + m_valid + "', '20231234'), ('" + m_expired + "', '20190001')",
                 "CREATE TABLE HSBARCODE (RFID TEXT, USERID TEXT, HSBARCODE TEXT)",
                 "INSERT INTO HSBARCODE VALUES ('A1B2C3D4', '20231234', 'B1')"});
        E2eGate gate;
        QVERIFY(gate.start("LIB_NAME=" + site + "\r\nDSN1=" + db.connection() + "\r\n"));
        SimReader *readers[] = {nullptr, &gate.rf, &gate.mobile, &gate.barcode};
        QCOMPARE(readers[reader]->command("send " + frame), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(1), 20000);
        QCOMPARE(gate.typed, typed);
        QVERIFY2(!logOf(gate).contains("Err"), logOf(gate).constData());
    }

private:
    QString m_valid, m_expired;
};

QTEST_GUILESS_MAIN(TestE2e)
#include "test_e2e.moc"
