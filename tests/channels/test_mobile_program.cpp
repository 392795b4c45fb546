// A mobile read end to end: the program with its ports on pseudo-terminals, in locker mode,
// delivering to gatebridge-receiver in another process; the read comes in ten bursts 20 ms
// apart, as a USB serial adapter hands it over, and arrives as one.
#include "core/ansi_codec.h"
#include "program_env.h"
#include "pty_reader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

const QString kBin = QStringLiteral(GATEBRIDGE_BIN_DIR);

} // namespace

class TestMobileProgram : public QObject {
    Q_OBJECT
private slots:
    void chunkedReadReachesTheGateApplicationOnce()
    {
        QTemporaryDir home, devices, sockets;
        PtyReader rf(devices.path(), 1), mobile(devices.path(), 2), barcode(devices.path(), 3);
        const QString ini = QStringLiteral("[KESSARO]\r\nLIB_NAME=카보\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n"
                                           "S_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate\r\n"
                                           "[LOCAL]\r\nSERIAL_DEVICE_DIR=%1\r\nCOPYDATA_SOCKET_DIR=%2\r\n")
                                .arg(devices.path(), sockets.path());
        QFile f(home.filePath("TOLVANEX.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(AnsiCodec().encode(ini));
        f.close();

        QProcess receiver;
        receiver.start(kBin + "/tools/gatebridge-receiver/gatebridge-receiver", {"Gate", sockets.path()});
        QVERIFY(receiver.waitForStarted());
        QProcess program;
        program.setProcessEnvironment(headlessProgramEnv(home.path()));
        program.start(kBin + "/src/app/gatebridge", {"1"});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(program.processId(), mobile.portPath()), 10000);

        // 카보: the ten characters after STX are the card's header
        const QByteArray frame("\x02" "ABCDEFGHIJ1|20231234\x03");
        for (int i = 0; i < 10; ++i) {
            mobile.send(frame.mid(i * frame.size() / 10, (i + 1) * frame.size() / 10 - i * frame.size() / 10));
            QThread::msleep(20);
        }
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += receiver.readAllStandardOutput()).contains('\n'), 10000);
        // whatever a split read had delivered would stand between the two lines
        mobile.send("\x02" "ABCDEFGHIJ2|7\x03");
        QTRY_VERIFY_WITH_TIMEOUT((out += receiver.readAllStandardOutput()).count('\n') == 2, 10000);
        QCOMPARE(out, QByteArray("dwData=1 cbData=16 text=20231234\ndwData=2 cbData=2 text=7\n"));

        program.terminate();
        receiver.terminate();
        QVERIFY(program.waitForFinished(5000));
        receiver.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestMobileProgram)
#include "test_mobile_program.moc"
