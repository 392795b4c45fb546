// The barcode channel on a real serial port (a pseudo-terminal) fed the way a 9600-baud
// reader sends: one byte a millisecond. A healthy port is never taken for a lost one, so
// every read arrives; and a port nobody reads, or one fed garbage, buffers a bounded amount.
#include "channel_rig.h"
#include "channels/reader_channel.h"
#include "platform/copy_data_socket.h"
#include "platform/serial_port_control.h"
#include "pty_reader.h"
#include "startup/write_log.h"

#include <QLocalServer>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct PacedFixture : ChannelRig {
    QTemporaryDir devices;
    PtyReader reader{devices.path(), 3};
    SerialPortControl serial{QStringLiteral("comReadBarcode")};
    ReaderChannel serialChannel{ctx, ResultBox::Barcode, serial, delivery};
    QStringList portLog;

    PacedFixture() : ChannelRig(QStringLiteral("zu"))
    {
        serial.setDeviceDir(devices.path());
        serial.setLogger([this](const QString &line) { portLog << line; });
        serial.open(QStringLiteral("3"), QStringLiteral("9600,N,8,1"));
        QObject::connect(&serial, &SerialPort::commEvent, [this](int event) { serialChannel.onComm(event); });
    }
    ~PacedFixture() { serial.close(); }
};

} // namespace

class TestSerialPaced : public QObject {
    Q_OBJECT
private slots:
    void byteByByteReadsAllArrive()
    {
        PacedFixture f;
        constexpr int kReads = 1000;
        QStringList want;
        for (int i = 0; i < kReads; ++i)
            want << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        std::atomic<bool> sent = false;
        std::thread writer([&] {
            for (const QString &id : want)
                for (char byte : "\x02" + id.toLatin1() + "\x03") {
                    f.reader.send(QByteArray(1, byte));
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            sent = true;
        });
        // every read shown, or the writer done and its last read shown with some lost before it
        QTRY_VERIFY_WITH_TIMEOUT(f.shown.size() >= kReads || (sent && !f.shown.isEmpty() && f.shown.last() == want.last()),
                                 120000);
        writer.join();
        QCOMPARE(f.portLog, QStringList());
        QCOMPARE(f.shown.size(), kReads);
        QCOMPARE(f.shown, want);
    }

    void silentReceiverLosesNoRead()
    {
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate");
        QTemporaryDir sockets, devices;
        QLocalServer silent; // takes the records and never confirms one
        QVERIFY(silent.listen(copydata::socketPath(sockets.path(), "Gate")));
        const auto copyData = makeCopyDataSink(sockets.path());
        RecordingKeystrokeSink keys;
        Delivery delivery(home.ctx, {keys, systemKeyLayout()}, *copyData);
        QStringList shown;
        delivery.showResult = [&shown](ResultBox, const QString &text) { shown << text; };
        PtyReader reader(devices.path(), 3);
        SerialPortControl serial(QStringLiteral("comReadBarcode"));
        serial.setDeviceDir(devices.path());
        serial.open(QStringLiteral("3"), QStringLiteral("9600,N,8,1"));
        ReaderChannel channel(home.ctx, ResultBox::Barcode, serial, delivery);
        QObject::connect(&serial, &SerialPort::commEvent, [&channel](int event) { channel.onComm(event); });

        reader.send("\x02" "1|A\x03");
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000);
        reader.send("\x02" "1|B\x03"); // while the first send still waits for its answer, or after
        reader.send("\x02" "1|C\x03");
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 3, 20000);
        QCOMPARE(shown, QStringList({"1|A", "1|B", "1|C"}));
        QFile log(logFilePath(home.ctx));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count("SendCopyData: receiver not answering [Gate]"), 1);
        serial.close();
    }

    void unreadPortBuffersABoundedAmount()
    {
        QTemporaryDir devices;
        PtyReader reader(devices.path(), 1);
        SerialPortControl serial(QStringLiteral("comReadRF")); // nobody reads it
        serial.setDeviceDir(devices.path());
        serial.open(QStringLiteral("1"), QStringLiteral("9600,N,8,1"));
        const QByteArray zeros(64 * 1024, '\0');
        constexpr qint64 kStream = 4 * 1024 * 1024;
        qint64 written = 0;
        QDeadlineTimer limit(120000);
        // stream zeros until the device takes no more and the port holds its fill
        while (written < kStream && !limit.hasExpired()) {
            const qsizetype n = reader.sendWhatFits(zeros);
            written += n;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (n == 0 && serial.bufferedBytes() >= SerialPortControl::kMaxBufferedBytes)
                break;
        }
        QVERIFY2(serial.bufferedBytes() <= SerialPortControl::kMaxBufferedBytes,
                 qPrintable(QStringLiteral("%1 bytes buffered of %2 sent").arg(serial.bufferedBytes()).arg(written)));
        QVERIFY(serial.inBufferCount() > serial.bufferedBytes()); // the rest is counted as waiting
        QVERIFY(written < kStream); // the rest waits in the system, not in memory
        QCOMPARE(qint64(serial.input().size()), SerialPortControl::kMaxBufferedBytes);
        QVERIFY(serial.waitForInput(std::chrono::seconds(10))); // reading frees room: the stream goes on
        serial.close();
    }

    void reopenedPortKeepsWhatArrived()
    {
        QTemporaryDir devices;
        PtyReader reader(devices.path(), 1);
        QStringList log;
        SerialPortControl serial(QStringLiteral("comReadRF"));
        serial.setDeviceDir(devices.path());
        serial.setReopenIntervalMs(200);
        serial.setLogger([&log](const QString &line) { log << line; });
        serial.open(QStringLiteral("1"), QStringLiteral("9600,N,8,1"));
        reader.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(serial.isReopening(), 20000);
        reader.plugIn();
        reader.send("early"); // before or while the port comes back
        QTRY_VERIFY_WITH_TIMEOUT(serial.isOpen(), 20000);
        QByteArray got;
        QTRY_COMPARE_WITH_TIMEOUT((got += serial.input()), QByteArray("early"), 20000);
        QCOMPARE(log.size(), 2);
        serial.close();
    }
};

QTEST_GUILESS_MAIN(TestSerialPaced)
#include "test_serial_paced.moc"
