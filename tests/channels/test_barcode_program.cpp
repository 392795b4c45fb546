// A barcode read end to end: the program with its ports on pseudo-terminals, in locker mode,
// delivering to gatebridge-receiver in another process; the reader pulled out and back in.
#include "core/ansi_codec.h"
#include "program_env.h"
#include "pty_reader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBin = QStringLiteral(GATEBRIDGE_BIN_DIR);

} // namespace

class TestBarcodeProgram : public QObject {
    Q_OBJECT
private slots:
    void readReachesTheGateApplication()
    {
        QTemporaryDir home, devices, sockets;
        PtyReader rf(devices.path(), 1), mobile(devices.path(), 2), barcode(devices.path(), 3);
        const QString ini = QStringLiteral("[KESSARO]\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n"
                                           "S_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate 게이트\r\n"
                                           "[LOCAL]\r\nSERIAL_DEVICE_DIR=%1\r\nCOPYDATA_SOCKET_DIR=%2\r\n")
                                .arg(devices.path(), sockets.path());
        QFile f(home.filePath("TOLVANEX.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(AnsiCodec().encode(ini));
        f.close();

        QProcess receiver;
        receiver.start(kBin + "/tools/gatebridge-receiver/gatebridge-receiver", {"Gate 게이트", sockets.path()});
        QVERIFY(receiver.waitForStarted());
        QProcess program;
        program.setProcessEnvironment(headlessProgramEnv(home.path()));
        program.start(kBin + "/src/app/gatebridge", {"1"});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(program.processId(), barcode.portPath()), 10000);

        QByteArray out;
        barcode.send("\x02" " 1 | 20231234 |x\r\n\x03");
        QTRY_VERIFY_WITH_TIMEOUT((out += receiver.readAllStandardOutput()).contains('\n'), 5000);
        QCOMPARE(out, QByteArray("dwData=1 cbData=16 text=20231234\n"));

        barcode.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(program.processId(), barcode.portPath()), 5000);
        barcode.plugIn();
        out.clear();
        barcode.send("\x02" "2|7^" + AnsiCodec().encode(QStringLiteral("만료")) + "\x03"); // kept while the port reopens
        QTRY_VERIFY_WITH_TIMEOUT((out += receiver.readAllStandardOutput()).contains('\n'), 20000);
        // one character per received byte: the four CP949 bytes count as four characters
        QCOMPARE(out, QByteArray("dwData=2 cbData=12 text=7^만료\n"));

        program.terminate();
        receiver.terminate();
        QVERIFY(program.waitForFinished(5000));
        receiver.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestBarcodeProgram)
#include "test_barcode_program.moc"
