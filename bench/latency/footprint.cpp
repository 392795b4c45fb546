// Start-up time, resident memory and the fastest read rate without a lost or merged read,
// for gatebridge and for the floor reader beside it in the same run:
//   start     ms from exec until the bridge holds its reader ports open (median of 5 starts)
//   memory    resident KiB after start, after 1,000 and after 20,000 reads
//   rate      the most reads a second sent back to back on the pty that all arrive whole
//   idle      CPU share of one core while the ports wait, then with the RF reader unplugged
//   bench_footprint [IDLE_SECONDS]   (default 60)
#include "bridge_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

qint64 medianStartMs(bool floor)
{
    std::vector<qint64> ms;
    for (int i = 0; i < 5; ++i)
        ms.push_back(BridgeRun(floor).startMs());
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Resident KiB after start and after each mark of reads.
std::vector<qint64> residentAfter(bool floor, const std::vector<int> &marks)
{
    BridgeRun run(floor);
    std::vector<qint64> kib{run.residentKiB()};
    int done = 0;
    for (int mark : marks) {
        for (; done < mark; ++done)
            if (run.read(200000 + done, false) < 0)
                return kib;
        kib.push_back(run.residentKiB());
    }
    return kib;
}

// The highest rate of the tried gaps at which 2,000 reads all arrive whole and in order.
double fastestWholeRate(bool floor)
{
    BridgeRun run(floor);
    double best = 0;
    int id = 300000;
    for (int gapUs : {2000, 1000, 500, 200, 100, 50, 20, 0}) {
        constexpr int kCount = 2000;
        QElapsedTimer sent;
        sent.start();
        const int whole = run.burst(id, kCount, gapUs);
        const double rate = kCount / (double(sent.nsecsElapsed()) / 1e9);
        id += kCount;
        if (whole < kCount) {
            std::printf("%s: at %.0f reads/s (gap %d us) %d of %d arrived whole\n", floor ? "floor" : "gatebridge",
                        rate, gapUs, whole, kCount);
            break;
        }
        best = std::max(best, rate);
    }
    return best;
}

// CPU share of one core, in percent, over `seconds` of waiting with every reader plugged,
// then over as long with the RF reader unplugged.
std::pair<double, double> idleShare(bool floor, int seconds)
{
    BridgeRun run(floor);
    const auto share = [&run, seconds] {
        const double before = run.cpuMs();
        QThread::sleep(seconds);
        return (run.cpuMs() - before) / (seconds * 10.0);
    };
    const double plugged = share();
    run.unplugRf();
    return {plugged, share()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const std::vector<int> marks{1000, 20000};
    std::printf("%-12s %9s %12s %12s %12s %12s %10s %10s\n", "bridge", "start ms", "RSS start", "RSS 1000",
                "RSS 20000", "reads/s max", "idle %", "unplug %");
    for (const bool floor : {true, false}) {
        const qint64 start = medianStartMs(floor);
        const std::vector<qint64> kib = residentAfter(floor, marks);
        const double rate = fastestWholeRate(floor);
        const auto [idle, unplugged] = idleShare(floor, idleSeconds);
        std::printf("%-12s %9lld", floor ? "floor" : "gatebridge", static_cast<long long>(start));
        for (size_t i = 0; i < 3; ++i)
            std::printf(" %9lld KiB", static_cast<long long>(i < kib.size() ? kib[i] : -1));
        std::printf(" %12.0f %10.3f %10.3f\n", rate, idle, unplugged);
    }
    return 0;
}
