// gatebridge-sim as installers and tests run it: the bytes it writes arrive on the port end of
// its pseudo-terminal (or on a given device), in order and whole, from frames and captures;
// the device goes away and comes back; what the port writes is read back.
#include "ops/capture_file.h"
#include "sim_reader.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Every test that starts the simulator as a QProcess runs this binary, whose location is fixed at
// build time from GATEBRIDGE_BIN_DIR.
const QString kSim = QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-sim/gatebridge-sim");

// The port end of a device as the service holds it: raw, read until `count` bytes came.
class PortEnd {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal. A
    // failed open leaves m_fd at -1, which isOpen reports.
    explicit PortEnd(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY))
    {
        // Raw mode turns off echo, line buffering and CR/LF translation, so control bytes such as
        // 0x02, 0x0D and 0x03 arrive unchanged. The settings change only when both the open and
        // tcgetattr succeeded.
        termios raw{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_fd, TCSANOW, &raw);
        }
    }
    // Takes over an already open descriptor, such as one end of an openpty pair, and closes it in
    // the destructor.
    explicit PortEnd(int fd) : m_fd(fd) {}
    ~PortEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    // The result of ::write is discarded, so a short or failed write shows only as a wrong reply
    // later in the test.
    void write(const QByteArray &bytes) const { (void)::write(m_fd, bytes.constData(), size_t(bytes.size())); }
    // Bytes until `count` came, the device ended, or 30 s passed.
    QByteArray read(qsizetype count) const
    {
        QByteArray got;
        // One deadline covers the whole read, however many polls it takes.
        QDeadlineTimer deadline(30000);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            // The 100 ms poll slices let the deadline be checked often. A poll timeout or poll
            // error just goes round the loop again.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            // A read of 0 or -1 means the line hung up, for example after "unplug". The loop stops
            // and returns what came so far, which lets a test expect an empty array.
            if (n <= 0)
                break;
            // Each read takes up to 256 bytes, so the result can exceed `count`. For example, with
            // count 6 a read of 4 bytes and then one of 2 ends the loop at 6.
            got.append(buf, n);
        }
        return got;
    }

private:
    int m_fd;
};

// Concatenates the chunks of every read on `channel` in file order, giving the bytes the simulator
// should write for that channel. The parse error text is not looked at here.
QByteArray captureBytes(const QString &path, const QString &channel)
{
    QString error;
    QByteArray all;
    for (const CaptureRead &read : readCaptureFile(path, error).reads)
        if (read.channel == channel)
            all += read.chunks.join();
    return all;
}

} // namespace

class TestGatebridgeSim : public QObject {
    Q_OBJECT
private slots:
    void framesArriveWhole_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("bytes");
        // The hex digits 02 31 32 0D 03 are the bytes STX, "12", CR, ETX.
        QTest::newRow("hex") << QStringList{"0231320D03"} << QByteArray("\x02" "12\r\x03");
        QTest::newRow("names and text") << QStringList{R"(<STX> "20231234" <CR> <LF> <ETX>)"}
                                        << QByteArray("\x02" "20231234\r\n\x03");
        QTest::newRow("two frames in order") << QStringList{"<STX>\"1\"<ETX>", "<STX>\"2\"<ETX>"}
                                             << QByteArray("\x02" "1\x03\x02" "2\x03");
        // With --chunk 3 and --gap 20, the 12 frame bytes go out as four writes of three bytes
        // with pauses between them. The port must still read them whole and in order.
        QTest::newRow("chunks with gaps") << QStringList{"--chunk", "3", "--gap", "20", R"(<STX> "ABCDEFGHIJ" <ETX>)"}
                                          << QByteArray("\x02" "ABCDEFGHIJ\x03");
        // The explicit length 6 keeps the trailing 0x00, which a plain C string would cut off.
        QTest::newRow("bytes from 128 up") << QStringList{"B8B8B7E1 FF 00"} << QByteArray("\xB8\xB8\xB7\xE1\xFF\x00", 6);
    }
    void framesArriveWhole()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString link = dir.filePath("com3");
        QProcess sim;
        // --link names the symlink that the simulator makes to its pseudo-terminal device.
        sim.start(kSim, QStringList{"--link", link} + arguments);
        QVERIFY(sim.waitForReadyRead(30000));
        const QString line = QString::fromUtf8(sim.readLine()).trimmed();
        // The first stdout line is "device /dev/...". mid(7) drops "device " (7 characters), so
        // the rest must equal the symlink's target.
        QVERIFY2(line.startsWith("device /dev/"), qPrintable(line));
        QCOMPARE(QFileInfo(link).symLinkTarget(), line.mid(7));
        PortEnd port(link);
        QVERIFY(port.isOpen());
        QCOMPARE(port.read(bytes.size()), bytes);
        // After closing stdin, the test expects exit code 0 and the link removed.
        sim.closeWriteChannel(); // the end of its commands ends it
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(link));
    }

    void captureReadsOfOneChannel()
    {
        const QString file = QStringLiteral(GATEBRIDGE_CAPTURE_DIR "/barcode.capture");
        const QByteArray bytes = captureBytes(file, "barcode");
        // Requiring more than 100 bytes stops an empty capture and an empty read from matching
        // each other.
        QVERIFY(bytes.size() > 100);
        QTemporaryDir dir;
        QProcess sim;
        // --channel barcode limits the replay to that channel's reads, which is what captureBytes
        // collected.
        sim.start(kSim, {"--link", dir.filePath("com3"), "--channel", "barcode", "--capture", file});
        QVERIFY(sim.waitForReadyRead(30000));
        PortEnd port(dir.filePath("com3"));
        QCOMPARE(port.read(bytes.size()), bytes);
        sim.closeWriteChannel();
        QVERIFY(sim.waitForFinished(30000));
    }

    // A capture the service recorded: each chunk with its time after the read's first poll.
    void recordedCaptureWrittenWhole()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("recorded.capture"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two chunks, at 0 ms and at 40 ms, together make STX "1234" ETX: the 6 bytes read below.
        file.write("format: gatebridge-capture 1\nsource: recorded by the service (CAPTURE_DIR)\n\n"
                   "read: 18:01:27.345 delivered\nchannel: rf\nsite: vodo\n"
                   "chunk: @0 <STX> \"12\"\nchunk: @40 \"34\" <ETX>\nresult: 1234\ntyped: 1234\n");
        file.close();
        QProcess sim;
        sim.start(kSim, {"--link", dir.filePath("com1"), "--capture", file.fileName()});
        QVERIFY(sim.waitForReadyRead(30000));
        PortEnd port(dir.filePath("com1"));
        QCOMPARE(port.read(6), QByteArray("\x02" "1234\x03"));
        sim.closeWriteChannel();
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitCode(), 0);
    }

    void writesToAGivenDevice()
    {
        int master = -1, slave = -1;
        char name[128] = {};
        // With --device the simulator gets an existing slave device. It makes no pseudo-terminal
        // and no link, so it prints nothing.
        QCOMPARE(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        // Bytes the simulator writes to the slave device by name come out at the master end. Both
        // descriptors stay open in this process until the test returns.
        const PortEnd farEnd(master), port(slave);
        QProcess sim;
        sim.start(kSim, {"--device", QString::fromLocal8Bit(name), R"(<STX> "42" <ETX>)"});
        // The test waits for exit without closing stdin. The frame given on the command line is
        // written and the process ends.
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(sim.readAllStandardOutput(), QByteArray()); // nothing made, nothing to name
        // The frame is read after the simulator has exited. The pair stays open here, so the bytes
        // remain buffered for the master.
        QCOMPARE(farEnd.read(4), QByteArray("\x02" "42\x03"));
    }

    void commandsUnplugPlugReceive()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("com1");
        SimReader sim(dir.path(), 1);
        const QString first = sim.portPath();
        // The link checked below is com1 in the same directory.
        QVERIFY(first.startsWith("/dev/"));
        {
            PortEnd port(link);
            port.write("ABC");
            // "receive 3 30000" takes the three bytes the port wrote. The reply hex 414243 is
            // "ABC".
            QCOMPARE(sim.command("receive 3 30000"), QStringLiteral("received 414243\n"));
            QCOMPARE(sim.command("unplug"), QString());
            QVERIFY(!QFileInfo::exists(link));
            // The hangup makes PortEnd::read's ::read return 0 or -1, so it returns at once with
            // nothing rather than after the 30 s deadline.
            QCOMPARE(port.read(1), QByteArray()); // the line hung up
            // The block's end closes the old port end before "plug".
            QCOMPARE(sim.command(R"(send "x")"), QStringLiteral("error: unplugged\n"));
        }
        const QString plugged = sim.command("plug");
        // After "plug", portPath() gives the new device. The reply and the re-pointed link must
        // both name it.
        QCOMPARE(plugged, "device " + sim.portPath() + "\n");
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.portPath());
        PortEnd port(link);
        // "chunk 1" makes the next frame go out one byte at a time. The empty reply means the
        // command was accepted.
        QCOMPARE(sim.command("chunk 1"), QString());
        QCOMPARE(sim.command(R"(send <STX> "back" <ETX>)"), QString());
        QCOMPARE(port.read(6), QByteArray("\x02" "back\x03"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("command");
        // The text 12345 is not quoted, so the frame is refused.
        QTest::newRow("frame not readable") << R"(send <STX> 12345 <ETX>)";
        QTest::newRow("unknown command") << "jump";
        QTest::newRow("chunk not a number") << "chunk x";
        QTest::newRow("missing capture") << "capture /nonexistent.capture";
    }
    void refusals()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        SimReader sim(dir.path(), 2);
        QVERIFY(sim.command(command).startsWith("error: "));
        // An empty reply to "gap 0" after the refusal shows the simulator is still reading
        // commands.
        QCOMPARE(sim.command("gap 0"), QString()); // still taking commands
    }

    void badCommandLine()
    {
        QProcess sim;
        // --link and --device together are refused with exit code 2 and a usage line on stderr.
        sim.start(kSim, {"--link", "a", "--device", "b"});
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(sim.readAllStandardError().contains("usage: gatebridge-sim"));
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestGatebridgeSim)
#include "test_gatebridge_sim.moc"
