// RF reads end to end: the program with its ports on pseudo-terminals, answering the vu대학
// reader's read frame with the key command and typing the returned number; forwarding the
// generic rule's result to the mobile reader's port.
#include "core/ansi_codec.h"
#include "program_env.h"
#include "pty_reader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program on three pseudo-terminal readers with `keys` added to its settings, typing on
// its standard output.
struct Program {
    QTemporaryDir home, devices;
    PtyReader rf{devices.path(), 1}, mobile{devices.path(), 2}, barcode{devices.path(), 3};
    QProcess process;

    bool start(const QString &keys)
    {
        const QString ini = QStringLiteral("[KESSARO]\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n%1"
                                           "[LOCAL]\r\nSERIAL_DEVICE_DIR=%2\r\nKEYSTROKE_BACKEND=stdout\r\n")
                                .arg(keys, devices.path());
        QFile f(home.filePath("TOLVANEX.ini"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(AnsiCodec().encode(ini));
        f.close();
        process.setProcessEnvironment(headlessProgramEnv(home.path()));
        process.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), {"1"});
        return process.waitForStarted();
    }
    ~Program()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

} // namespace

class TestRfProgram : public QObject {
    Q_OBJECT
private slots:
    void vuUniversityKeyDialogue()
    {
        Program p;
        QVERIFY(p.start(QStringLiteral("LIB_NAME=vu대학교\r\n")));
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(p.process.processId(), p.rf.portPath()), 10000);

        p.rf.send(QByteArray("\x02\xA0x" "A1B2C3D4" "\x03"));
        const QByteArray command = p.rf.receive(18, 10000);
        QCOMPARE(command.size(), 18);
        QCOMPARE(command.left(3), QByteArray("\x02\xA1\x0C"));
        QCOMPARE(command.at(15), '\x03');
        char check = 0;
        for (const char b : command.left(17))
            check ^= b;
        QCOMPARE(check, '\0');
        QCOMPARE(command.at(17), '\0');

        p.rf.send(QByteArray("\x02@x2019 1234\x03"));
        QByteArray typed;
        QTRY_VERIFY_WITH_TIMEOUT((typed += p.process.readAllStandardOutput()).contains('\n'), 10000);
        QCOMPARE(typed, QByteArray("20191234\n"));
    }

    void forwardingToTheMobilePort()
    {
        Program p;
        QVERIFY(p.start(QStringLiteral("LIB_NAME=vodo\r\n") + QString::fromUtf8("포트전송") + QStringLiteral("=Y\r\n")));
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(p.process.processId(), p.rf.portPath()), 10000);
        const QByteArray read("\x02" "12345678\r");
        p.rf.send(read);
        QCOMPARE(p.mobile.receive(read.size(), 10000), read);
        QCOMPARE(p.process.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestRfProgram)
#include "test_rf_program.moc"
