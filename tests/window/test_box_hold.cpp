// A message box holds the program: reader ports and timers wait until it closes, then run
// in the order they came, and no read is lost.
#include "platform/serial_port_control.h"
#include "pty_reader.h"
#include "state_wait.h"
#include "window/widget_message_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Closes a box from its own timer once the box's loop has gone round `rounds` times: by then
// every timer and port that was ready when the box opened has been offered to it.
void closeAfterRounds(QMessageBox &box, int rounds)
{
    auto *closer = new QTimer(&box);
    closer->setInterval(0);
    QObject::connect(closer, &QTimer::timeout, &box, [&box, closer, left = rounds]() mutable {
        if (--left == 0) {
            closer->stop();
            box.done(QMessageBox::Ok);
        }
    });
    closer->start();
}

} // namespace

class TestBoxHold : public QObject {
    Q_OBJECT
private slots:
    void readsAndTimersWaitForTheBox()
    {
        QTemporaryDir devices;
        PtyReader reader(devices.path(), 1);
        SerialPortControl port(QStringLiteral("comReadBarcode"));
        port.setDeviceDir(devices.path());
        port.open(QStringLiteral("1"), QStringLiteral("9600,N,8,1"));
        QStringList ran;
        const auto boxOpen = [] { return QApplication::activeModalWidget() != nullptr; };
        connect(&port, &SerialPort::commEvent, this, [&] {
            ran << (boxOpen() ? "read in box: " : "read: ") + QString::fromLatin1(port.input());
        });
        QTimer test1, test2;
        for (QTimer *t : {&test1, &test2}) {
            t->setSingleShot(true);
            t->setInterval(0);
        }
        connect(&test1, &QTimer::timeout, this, [&] { ran << (boxOpen() ? "Timer1 in box" : "Timer1"); });
        connect(&test2, &QTimer::timeout, this, [&] { ran << (boxOpen() ? "Timer2 in box" : "Timer2"); });

        WidgetMessageSink sink;
        sink.onOpen = [&](QMessageBox &box) {
            reader.send("XY");
            test1.start();
            test2.start();
            closeAfterRounds(box, 50);
        };
        QCOMPARE(sink.show({QStringLiteral("log line"), QStringLiteral("gatebridge"), MsgStyle::OkOnly}), MsgAnswer::Ok);
        QVERIFY2(ran.size() >= 2, qPrintable(ran.join(u'|')));
        QCOMPARE(ran.mid(0, 2).filter(QStringLiteral("Timer")), (QStringList{"Timer1", "Timer2"}));
        QTRY_VERIFY_WITH_TIMEOUT(ran.join(u'|').contains(QStringLiteral("read: ")), kStateWaitMs);
        QCOMPARE(ran.filter(QStringLiteral("in box")), QStringList());
        QCOMPARE(ran.filter(QStringLiteral("read")).join(QString()).remove(QStringLiteral("read: ")), QStringLiteral("XY"));
    }

    // A timer that keeps ticking while the box is open ticks once after it, not once per tick.
    void repeatingTimerTicksOnceAfterTheBox()
    {
        QTimer poll;
        poll.setInterval(0);
        int ticks = 0;
        int ticksInBox = 0;
        connect(&poll, &QTimer::timeout, this, [&] {
            ++ticks;
            if (QApplication::activeModalWidget())
                ++ticksInBox;
        });
        WidgetMessageSink sink;
        sink.onOpen = [&](QMessageBox &box) {
            poll.start();
            closeAfterRounds(box, 50);
        };
        sink.show({QStringLiteral("log line"), QStringLiteral("gatebridge"), MsgStyle::OkOnly});
        poll.stop();
        QCOMPARE(ticksInBox, 0);
        QCOMPARE(ticks, 1);
    }
};

QTEST_MAIN(TestBoxHold)
#include "test_box_hold.moc"
