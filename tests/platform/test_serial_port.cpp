// The serial port adapter on real pseudo-terminals linked as comN in a device folder.
#include "core/runtime_error.h"
#include "platform/serial_port_control.h"
#include "pty_reader.h"
#include "scripted_port.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TestSerialPort : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every port made here looks for its comN devices in this test's temporary folder and retries
    // a lost device every 200 ms so reopen tests finish quickly. When a log list is given, the
    // logger appends to it, so the list must outlive the port.
    std::unique_ptr<SerialPortControl> makePort(QStringList *log = nullptr)
    {
        auto port = std::make_unique<SerialPortControl>(QStringLiteral("comReadRF"));
        port->setDeviceDir(m_dir.path());
        port->setReopenIntervalMs(200);
        if (log)
            port->setLogger([log](const QString &line) { log->append(line); });
        return port;
    }

private slots:
    void devicePath()
    {
        // The reader links com4 in the folder, so port 4 is found there.
        PtyReader reader(m_dir.path(), 4);
        QCOMPARE(serialDevicePath(4, m_dir.path()), m_dir.filePath("com4"));
        // Port 5 has no entry in the folder, so the system device is used, numbered one lower:
        // port 5 gives ttyS4, and with no folder port 1 gives ttyS0.
        QCOMPARE(serialDevicePath(5, m_dir.path()), QStringLiteral("/dev/ttyS4"));
        QCOMPARE(serialDevicePath(1, QString()), QStringLiteral("/dev/ttyS0"));
    }

    void portNumberConvertsLikeAnInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // Blanks around the number are ignored.
        QTest::newRow("plain") << " 3 " << 3;
        // Halves round to the even neighbour: 2.5 gives 2 and 1.5 gives 2.
        QTest::newRow("half rounds to even") << "2.5" << 2;
        QTest::newRow("half rounds up to even") << "1.5" << 2;
        // &H marks a hexadecimal number: &H0A is 10.
        QTest::newRow("hexadecimal") << "&H0A" << 10;
        // 1E1 is 1 times 10 to the first, which is 10.
        QTest::newRow("exponent") << "1E1" << 10;
    }
    void portNumberConvertsLikeAnInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(commPortNumber(text), number);
    }

    void openErrors_data()
    {
        QTest::addColumn<QString>("commPort");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("code");
        QTest::newRow("port not a number") << "x" << "9600,N,8,1" << 13;
        QTest::newRow("empty port") << "" << "9600,N,8,1" << 13;
        QTest::newRow("port with trailing text") << "1x" << "9600,N,8,1" << 13;
        // 70000 does not fit in 16 bits.
        QTest::newRow("port past 16 bits") << "70000" << "9600,N,8,1" << 6;
        // Port 0 fails with the same code as a device that is not there.
        QTest::newRow("port 0 is no port") << "0" << "9600,N,8,1" << 8002;
        QTest::newRow("missing device") << "3" << "9600,N,8,1" << 8002;
        // The settings rows use port 1, which the holder keeps open, yet they expect 380 and not
        // 8005, so settings are checked before the device is opened.
        QTest::newRow("settings not a list") << "1" << "abc" << 380;
        QTest::newRow("three fields") << "1" << "9600,N,8" << 380;
        QTest::newRow("bad parity") << "1" << "9600,X,8,1" << 380;
        QTest::newRow("bad data bits") << "1" << "9600,N,9,1" << 380;
        QTest::newRow("bad stop bits") << "1" << "9600,N,8,3" << 380;
        QTest::newRow("port in use") << "1" << "9600,N,8,1" << 8005;
    }
    void openErrors()
    {
        QFETCH(QString, commPort);
        QFETCH(QString, settings);
        QFETCH(int, code);
        PtyReader reader(m_dir.path(), 1);
        // A link whose target does not exist, so port 3 is a device that went away.
        QFile::link("/nonexistent/pts/77", m_dir.filePath("com3")); // a device that went away
        auto holder = makePort();
        // The holder keeps com1 open for the whole test, so opening port 1 again counts as in use.
        holder->open("1", "9600,N,8,1");
        auto port = makePort();
        try {
            port->open(commPort, settings);
            QFAIL("the port opened");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.code(), code);
        }
        // After a failed open the port is never left open.
        QVERIFY(!port->isOpen());
        // m_dir is shared by all tests, so the dangling link is removed before the next one.
        QFile::remove(m_dir.filePath("com3"));
    }

    // The error names the device and what happened to it; the port remembers it for the
    // status until it opens or closes.
    void openErrorsSayWhatHappened()
    {
        PtyReader reader(m_dir.path(), 1);
        QFile::link("/nonexistent/pts/77", m_dir.filePath("com3"));
        auto holder = makePort();
        holder->open("1", "9600,N,8,1");
        auto port = makePort();
        const auto failure = [&](const QString &number) {
            try {
                port->open(number, "9600,N,8,1");
            } catch (const RuntimeError &e) {
                return e.description();
            }
            return QString();
        };
        // The condition after a failure is OpenFailed, and openFailure keeps the code in front of
        // the text.
        QCOMPARE(failure("1"), "Port already open: " + m_dir.filePath("com1") + " is in use by another port or program");
        QCOMPARE(port->condition(), SerialPortControl::Condition::OpenFailed);
        QVERIFY(port->openFailure().startsWith("8005 Port already open: "));
        QCOMPARE(failure("3"), "Invalid port number: " + m_dir.filePath("com3") + " is not there (No such file or directory)");
        // markNotUsed replaces the remembered failure with NotUsed.
        port->markNotUsed();
        QCOMPARE(port->condition(), SerialPortControl::Condition::NotUsed);
        holder->close();
        // Once the holder lets go, the same open succeeds: the lambda returns an empty string, and
        // the condition becomes Open.
        QCOMPARE(failure("1"), QString());
        QCOMPARE(port->condition(), SerialPortControl::Condition::Open);
        port->close();
        QCOMPARE(port->condition(), SerialPortControl::Condition::Closed);
        QFile::remove(m_dir.filePath("com3"));
    }

    void openFailureTexts_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << int(OpenFailure::Missing) << "No such device" << 8002
                                 << "Invalid port number: /dev/x is not there (No such device)";
        QTest::newRow("in use") << int(OpenFailure::InUse) << "sim (process 7)" << 8005
                                << "Port already open: /dev/x is in use by sim (process 7)";
        QTest::newRow("no permission") << int(OpenFailure::NoPermission) << "Permission denied" << 75
                                       << "Path/File access error: no permission to open /dev/x (Permission denied); "
                                          "serial devices belong to the group dialout: add the service's user to it "
                                          "(sudo adduser USER dialout) and log in again";
        QTest::newRow("blocked") << int(OpenFailure::TimedOut) << "5 s" << 8010
                                 << "The hardware is not available: /dev/x did not open within 5 s";
    }
    void openFailureTexts()
    {
        QFETCH(int, failure);
        QFETCH(QString, detail);
        // serialOpenError picks the code and message from the kind of failure. The detail goes in
        // parentheses for missing and no-permission devices, after "in use by" for a busy one, and
        // after "within" for a timeout.
        const RuntimeError error = serialOpenError("/dev/x", {OpenFailure(failure), detail});
        QTEST(error.code(), "code");
        QTEST(error.description(), "text");
    }

    // A device folder another user can write, or an entry another user owns, could hold a
    // planted device: the port is refused, not opened.
    void untrustedDeviceRefused_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("linkOfAnotherUser");
        QTest::newRow("folder 777") << 0777 << false;
        QTest::newRow("folder 1777") << 01777 << false;
        QTest::newRow("link of another user") << 0700 << true;
    }
    void untrustedDeviceRefused()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, linkOfAnotherUser);
        QTemporaryDir dir;
        PtyReader reader(dir.path(), 1);
        // 0777 and 01777 both let other users write the folder; the sticky bit alone does not make
        // it trusted.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)) == 0);
        if (linkOfAnotherUser) {
            if (::geteuid() != 0)
                QSKIP("only the superuser can give the link to another user");
            constexpr uid_t nobody = 65534;
            // lchown changes the owner of the link itself, not of the pseudo-terminal it points
            // to.
            QVERIFY(::lchown(QFile::encodeName(dir.filePath("com1")).constData(), nobody, nobody) == 0);
        }
        SerialPortControl port(QStringLiteral("comReadRF"));
        port.setDeviceDir(dir.path());
        try {
            port.open("1", "9600,N,8,1");
            QFAIL("the planted device opened");
        } catch (const RuntimeError &e) {
            // The code is the same as for missing permission, so the text " refused: " is what
            // shows the device was rejected as untrusted.
            QCOMPARE(e.code(), 75);
            QVERIFY2(e.description().contains(" refused: "), qPrintable(e.description()));
        }
        QVERIFY(!port.isOpen());
    }

    void settingsThePtyRefusesStillOpen()
    {
        PtyReader reader(m_dir.path(), 1);
        auto port = makePort();
        // 19200 baud, even parity, 7 data bits and 2 stop bits still open, even though the
        // pseudo-terminal refuses these settings.
        port->open("1", "19200,E,7,2");
        QVERIFY(port->isOpen());
    }

    void characterTime_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<qint64>("us");
        // One character is one start bit plus data, parity and stop bits, divided by the baud rate
        // and rounded up: 10 bits at 300 baud is 33333.3 µs, which gives 33334.
        QTest::newRow("300 baud") << "300,N,8,1" << qint64(33334);
        // 10 bits at 9600 baud is 1041.7 µs, which gives 1042.
        QTest::newRow("9600 baud: 1.04 ms, not 2") << "9600,N,8,1" << qint64(1042);
        // 1 + 7 + 1 parity + 2 stop = 11 bits at 9600 baud is 1145.8 µs, which gives 1146.
        QTest::newRow("parity and two stop bits") << "9600,E,7,2" << qint64(1146);
        // 1 + 8 + 1.5 = 10.5 bits at 1200 baud is exactly 8750 µs.
        QTest::newRow("one and a half stop bits") << "1200,N,8,1.5" << qint64(8750);
        // A lower-case parity letter is accepted; 10 bits at 115200 baud is 86.8 µs, which gives
        // 87.
        QTest::newRow("115200 baud") << "115200,n,8,1" << qint64(87);
    }
    void characterTime()
    {
        QFETCH(QString, settings);
        QFETCH(qint64, us);
        QCOMPARE(SerialSettings::parse(settings).characterTime().count(), us);
    }

    void receiveEventInputAndOutput()
    {
        PtyReader reader(m_dir.path(), 1);
        reader.send("stale"); // the buffer is emptied on opening
        // The pause lets the stale bytes reach the device before the port opens.
        QTest::qWait(50);
        auto port = makePort();
        // A blank in front of the port number is accepted.
        port->open(" 1", "9600,N,8,1");
        QVERIFY(port->input().isEmpty());
        // With nothing waiting, waitForInput returns false once its 20 ms have passed.
        QVERIFY(!port->waitForInput(std::chrono::milliseconds(20)));

        QList<QByteArray> reads;
        connect(port.get(), &SerialPort::commEvent, this, [&](int event) {
            QCOMPARE(event, SerialPort::kReceive);
            QByteArray got = port->input();
            // On the first event the handler has already taken its bytes, then sends "-late" and
            // waits for it. Those bytes are not read here, so they must bring a second event of
            // their own.
            if (reads.isEmpty()) { // bytes that come while the handler runs stay for later
                reader.send("-late");
                QVERIFY(port->waitForInput(std::chrono::seconds(10)));
            }
            reads.append(got);
        });
        reader.send("\x02" "12345678\r\n\x03");
        QTRY_COMPARE(reads.size(), 2);
        QCOMPARE(reads.at(0), QByteArray("\x02" "12345678\r\n\x03"));
        QCOMPARE(reads.at(1), QByteArray("-late"));
        // After both reads nothing is left waiting in the port.
        QCOMPARE(port->inBufferCount(), 0);

        // The length is given so the NUL byte does not end the data; binary bytes must pass
        // through unchanged.
        port->output(QByteArray("\x02rf\x00\xff", 5));
        QCOMPARE(reader.receive(5), QByteArray("\x02rf\x00\xff", 5));
    }

    // A handler that waits for the rest of a frame drains bytes the event loop was already
    // told about; the read that then finds nothing is no lost device.
    void aStreamOfReadsKeepsThePortOpen()
    {
        PtyReader reader(m_dir.path(), 1);
        QStringList log;
        auto port = makePort(&log);
        port->open("1", "9600,N,8,1");
        QByteArray got;
        connect(port.get(), &SerialPort::commEvent, this, [&] {
            // Bytes keep being taken until 2 ms pass with nothing new, so the event loop may later
            // report bytes that this loop has already taken.
            do
                got += port->input();
            while (port->waitForInput(std::chrono::milliseconds(2)));
        });
        QByteArray sent;
        // 1500 frames, each carrying its own number, so a lost or repeated frame changes the
        // total.
        for (int i = 0; i < 1500; ++i)
            sent += "\x02" "1|" + QByteArray::number(100000 + i) + "\x03";
        std::thread writer([&reader, &sent] {
            // Ten bytes a millisecond, so frames are split at arbitrary points.
            for (qsizetype at = 0; at < sent.size(); at += 10) {
                reader.send(sent.mid(at, 10));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // The wait stops when everything has arrived or as soon as the port logs anything, which
        // would be a reported loss.
        QTRY_VERIFY_WITH_TIMEOUT(got.size() >= sent.size() || !log.isEmpty(), 120000);
        writer.join();
        // An empty log means no empty read was taken for an unplugged device.
        QVERIFY2(log.isEmpty(), qPrintable(log.join(u'\n')));
        QCOMPARE(got, sent);
    }

    void unpluggedDeviceIsReopenedWithoutSpinning()
    {
        PtyReader reader(m_dir.path(), 1);
        QStringList log;
        auto port = makePort(&log);
        port->open("1", "9600,N,8,1");
        QSignalSpy events(port.get(), &SerialPort::commEvent);

        reader.unplug();
        QTRY_VERIFY(port->isReopening());
        QVERIFY(!port->isOpen());
        // While the port is reopening, output is dropped without an exception.
        port->output("to nowhere"); // lost with the device, no error
        // With a 200 ms interval, 700 ms covers several reopen attempts, yet only the first loss
        // is logged.
        QTest::qWait(700); // several reopen attempts while the device is gone
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith("comReadRF: port lost ["), qPrintable(log.at(0)));

        reader.plugIn();
        QTRY_VERIFY_WITH_TIMEOUT(port->isOpen(), 3000);
        QVERIFY(!port->isReopening());
        // Reopening adds exactly one more line to the log.
        QCOMPARE(log.size(), 2);
        reader.send("back");
        // Exactly one event for the bytes that came after reopening.
        QTRY_COMPARE(events.size(), 1);
        QCOMPARE(port->input(), QByteArray("back"));

        port->close(); // a closed port is never reopened
        reader.unplug();
        QTest::qWait(300);
        QVERIFY(!port->isReopening());
        try {
            port->output("forwarded"); // a forwarded result must not vanish unnoticed
            QFAIL("wrote to a closed port");
        } catch (const RuntimeError &e) {
            // On a port closed on purpose, output throws 8018 instead of dropping the data as a
            // reopening port does.
            QCOMPARE(e.code(), 8018);
        }
    }

    void scriptedPortSplitsAndDrops()
    {
        ScriptedPort port;
        port.arrive("\x02" "12");
        // The second argument holds the bytes back: two polls return nothing before "34\x03"
        // appears.
        port.arrive("34\x03", 2);
        QCOMPARE(port.input(), QByteArray("\x02" "12"));
        QCOMPARE(port.input(), QByteArray());
        QCOMPARE(port.input(), QByteArray());
        QCOMPARE(port.input(), QByteArray("34\x03"));
        // Every call to input counts as a poll, including the empty ones.
        QCOMPARE(port.polls, 4);
        port.arrive("tail", 100);
        // Although "tail" is held back from input for 100 polls, waitForInput and inBufferCount
        // already report its four bytes.
        QVERIFY(port.waitForInput(std::chrono::milliseconds(5)));
        QCOMPARE(port.inBufferCount(), 4);
        // After the link drops, output is discarded and input returns nothing.
        port.dropLink();
        port.output("lost");
        QCOMPARE(port.input(), QByteArray());
        QVERIFY(port.written.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "test_serial_port.moc"
