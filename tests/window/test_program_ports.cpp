// The tray program as started at a site: its ports linked to pseudo-terminals through the
// [LOCAL] device folder, one reader pulled out and plugged back in.
#include "core/ansi_codec.h"
#include "program_env.h"
#include "pty_reader.h"
#include "state_wait.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The path of the built program is joined at compile time from the build directory macro.
const QString kProgram = QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge");

// The destructor body terminates the child process first; only then are the members destroyed
// (process, devices, home), so the temporary folders go away after the program has stopped.
struct Program {
    QTemporaryDir home;
    QTemporaryDir devices;
    QProcess process;

    void start(const QString &ports)
    {
        // `ports` is "COM_PORT,COM_PORT_MO,COM_PORT_BA" and must have at least three
        // comma-separated parts, or p[2] is out of range.
        const QStringList p = ports.split(u',');
        const QString ini = QStringLiteral("[KESSARO]\r\nCOM_PORT=%1\r\nCOM_PORT_MO=%2\r\nCOM_PORT_BA=%3\r\n"
                                           "[LOCAL]\r\nSERIAL_DEVICE_DIR=%4\r\n")
                                .arg(p[0], p[1], p[2], devices.path());
        QFile f(home.filePath("TOLVANEX.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The ini is encoded with AnsiCodec rather than UTF-8, so a non-ASCII value such as "사용안함"
        // is written in that codec's code page.
        f.write(AnsiCodec().encode(ini));
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GATEBRIDGE_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Dialogs go to stderr, which is where the first test looks for the "Where :
        // cmdHide_Click" text.
        env.insert("GATEBRIDGE_DIALOGS", "stderr");
        process.setProcessEnvironment(env);
        process.start(kProgram, {"1"});
        QVERIFY(process.waitForStarted(kStateWaitMs));
    }
    QString log() const
    {
        // The log name is gatebridge_ plus the month and day as four digits; a missing file gives
        // an empty string, so the QTRY checks keep polling.
        QFile f(home.filePath("gatebridge_" + QDate::currentDate().toString("MMdd") + ".log"));
        return f.open(QIODevice::ReadOnly) ? AnsiCodec().decode(f.readAll()) : QString();
    }
    ~Program()
    {
        process.terminate();
        process.waitForFinished(kStateWaitMs);
    }
};

} // namespace

class TestProgramPorts : public QObject {
    Q_OBJECT
private slots:
    void allPortsOneStopsAtTheMobilePort()
    {
        Program program;
        // The reader is set up in the device folder before start, so port 1 exists when the
        // program opens its ports.
        PtyReader rf(program.devices.path(), 1);
        program.start(QStringLiteral("1,1,1"));
        QByteArray err;
        // readAllStandardError drains the buffer on each poll, so stderr is accumulated; without
        // += a message split across reads would be missed.
        QTRY_VERIFY_WITH_TIMEOUT((err += program.process.readAllStandardError()).contains("MOBILE COM[1]"), kStateWaitMs);
        QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("Where : cmdHide_Click : MOBILE COM[1]")), err);
        QVERIFY(!err.contains("BARCODE"));
    }

    void pulledReaderIsReadAgainWithoutAClick()
    {
        Program program;
        PtyReader rf(program.devices.path(), 1);
        program.start(QStringLiteral("1,사용안함,0"));
        // Waits until the program holds the pty open, so the unplug is seen as a lost port rather
        // than a failed open.
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(program.process.processId(), rf.portPath()), kStateWaitMs);
        rf.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(program.log().contains(QStringLiteral("comReadRF: port lost [")), kStateWaitMs);
        rf.plugIn();
        QTRY_VERIFY_WITH_TIMEOUT(program.log().contains(QStringLiteral("comReadRF: port reopened [")), kStateWaitMs);
        // Reopening must not log further losses: exactly one "port lost" line.
        QCOMPARE(program.log().count(QStringLiteral("port lost")), 1);
        QCOMPARE(program.process.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestProgramPorts)
#include "test_program_ports.moc"
