// The mobile channel on a real serial port (a pseudo-terminal): a frame that a USB adapter
// delivers in bursts is one read, a read whose ETX never comes ends after its poll limit of
// character times, and the wait in between leaves the CPU idle.
#include "frame_bytes.h"
#include "platform/serial_port_control.h"
#include "pty_reader.h"
#include "test_mobile_fixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// The mobile channel of `site` reading the pseudo-terminal linked as com2.
struct PortFixture : ChannelRig {
    QTemporaryDir devices;
    PtyReader reader{devices.path(), 2};
    SerialPortControl serial{QStringLiteral("comReadMobile")};
    ReaderChannel serialChannel{ctx, ResultBox::Mobile, serial, delivery};

    explicit PortFixture(const QString &site) : ChannelRig(site)
    {
        serial.setDeviceDir(devices.path());
        serial.open(QStringLiteral("2"), QStringLiteral("9600,N,8,1"));
        QObject::connect(&serial, &SerialPort::commEvent, [this](int event) { serialChannel.onComm(event); });
    }
    ~PortFixture() { serial.close(); }
};

} // namespace

class TestMobilePort : public QObject {
    Q_OBJECT
private slots:
    void chunkedFrameIsOneRead()
    {
        PortFixture f(QStringLiteral("카보"));
        QVERIFY(f.serial.isOpen());
        const QByteArray frame = frameBytes("<STX>ABCDEFGHIJ0123456789012345678<ETX>");
        // ten bursts 20 ms apart, from another thread while the channel reads
        std::thread sender([&] {
            for (qsizetype i = 0; i < 10; ++i) {
                f.reader.send(frame.mid(i * frame.size() / 10, (i + 1) * frame.size() / 10 - i * frame.size() / 10));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown.isEmpty(), 20000);
        sender.join();
        QCoreApplication::processEvents(); // a split frame would show its first part first
        QCOMPARE(f.shown, QStringList{QStringLiteral("0123456789012345")});
    }

    void unterminatedReadEndsAtItsLimitWithTheCpuIdle()
    {
        PortFixture f(QStringLiteral("한세")); // limit 1000 empty polls
        const int limitMs = int(std::chrono::ceil<std::chrono::milliseconds>(1000 * f.serial.characterTime()).count());
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpuStart = std::clock();
        f.reader.send(frameBytes("<STX>ABC"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown.isEmpty(), 20000);
        const double cpuMs = double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC;
        const qint64 wallMs = wall.elapsed();
        QCOMPARE(f.shown, QStringList{QStringLiteral("ABC")});
        // ended by the limit, not before it, and not long after (slow machines get slack)
        QVERIFY2(wallMs >= limitMs && wallMs < 3 * limitMs + 2000, qPrintable(QString::number(wallMs)));
        // idle while waiting: far less CPU time than the wait took
        QVERIFY2(cpuMs < wallMs / 2.0, qPrintable(QStringLiteral("cpu %1 ms in %2 ms").arg(cpuMs).arg(wallMs)));
    }
};

QTEST_GUILESS_MAIN(TestMobilePort)
#include "test_mobile_port.moc"
