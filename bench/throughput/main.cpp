// Reads per second through each reader channel in-process: frames played on a scripted port,
// delivered by copy-data to a recording sink, at a site without database or web checks.
// Beside each, in the same run, the framing alone on the same bytes (FrameReader), the floor
// no channel can beat.
//   bench_throughput [READS]   (default 200000 per channel)
#include "channel_rig.h"
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

QByteArray frame(int i)
{
    return "\x02" "1|" + QByteArray::number(10000000 + i) + "\x03";
}

// Reads per second of `reads` frames, each arriving whole and handled by `onReceive`.
double readsPerSecond(ChannelRig &rig, int reads, const std::function<void()> &onReceive)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < reads; ++i) {
        rig.port.arrive(frame(i));
        onReceive();
    }
    return reads / (double(timer.nsecsElapsed()) / 1e9);
}

void report(const char *name, double rate, double floor, qsizetype delivered, int reads)
{
    std::printf("%-10s %12.0f %12.0f %8.2fx %s\n", name, rate, floor, floor / rate,
                delivered == reads ? "" : "(a read was lost)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 200000;
    std::printf("%-10s %12s %12s %9s\n", "channel", "reads/s", "framing/s", "floor/x");

    ChannelRig floorRig(QStringLiteral("vodo"));
    FrameReader frames;
    const double floor = readsPerSecond(floorRig, reads, [&] { frames.read(floorRig.port, {FrameSpec::End::Etx, 3000}); });

    const auto run = [&](const char *name, const QString &site, ResultBox reader) {
        ChannelRig rig(site, reader);
        rig.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        const double rate = readsPerSecond(rig, reads, [&] { rig.channel.onComm(SerialPort::kReceive); });
        report(name, rate, floor, rig.copyData.sent.size(), reads);
    };
    run("barcode", QStringLiteral("vodo"), ResultBox::Barcode);
    run("mobile", QStringLiteral("vodo"), ResultBox::Mobile);
    run("rf", QStringLiteral("03"), ResultBox::RF);
    return 0;
}
