// Idle CPU and receive latency of a reader port on a pseudo-terminal:
//   idle      CPU time used while the open port waits for bytes,
//   unplugged CPU time used while the device is gone and the port waits to reopen it,
//   latency   from a write on the reader's end to the receive event with every byte read.
#include "platform/serial_port_control.h"
#include "pty_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU used in `ms` of waiting, as a share of one core.
double cpuShare(int ms)
{
    const double before = cpuMs();
    idleFor(ms);
    return (cpuMs() - before) / ms * 100.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    PtyReader reader(dir.path(), 1);
    SerialPortControl port(QStringLiteral("comReadRF"));
    port.setDeviceDir(dir.path());
    port.open(QStringLiteral("1"), QStringLiteral("9600,N,8,1"));

    std::printf("idle: %.2f %% of a core over 3 s\n", cpuShare(3000));

    QList<double> latencies;
    QElapsedTimer clock;
    const QByteArray frame("\x02" "12345678\r\n\x03");
    QByteArray got;
    QEventLoop waiter;
    QObject::connect(&port, &SerialPort::commEvent, [&] {
        got += port.input();
        if (got.size() >= frame.size())
            waiter.quit();
    });
    for (int i = 0; i < 200; ++i) {
        got.clear();
        clock.start();
        reader.send(frame);
        waiter.exec();
        latencies.append(clock.nsecsElapsed() / 1000.0);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("latency: median %.0f us, 99th %.0f us, max %.0f us (200 frames of %lld bytes)\n",
                latencies.at(100), latencies.at(197), latencies.last(), qint64(frame.size()));

    reader.unplug();
    idleFor(200);
    std::printf("unplugged: %.2f %% of a core over 3 s (reopening every 3 s: %s)\n", cpuShare(3000),
                port.isReopening() ? "yes" : "no");
    return 0;
}
