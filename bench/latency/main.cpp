// Latency of a read, from the last byte written to the reader's pseudo-terminal to the line
// the gate application's receiver prints, for gatebridge and for the floor reader beside it
// in the same run: whole frames, and frames paced one byte a millisecond as a 9600-baud
// reader sends them. Copy-data delivery at a site without database or web checks.
//   bench_latency [READS]   (default 1000 per case)
#include "bridge_run.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double p50, p95, p99;
};

Figures percentiles(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const auto at = [&us](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    return {at(0.50), at(0.95), at(0.99)};
}

// One case: the bridge (gatebridge or the floor) reading the barcode port, `reads` frames sent
// whole or paced; the latency of each in microseconds, fewer when a read went missing.
std::vector<double> runCase(bool floor, bool paced, int reads)
{
    BridgeRun run(floor);
    std::vector<double> latencies;
    for (int i = 0; i < reads; ++i) {
        const double us = run.read(100000 + i, paced);
        if (us < 0)
            break;
        latencies.push_back(us);
    }
    return latencies;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    std::printf("%-24s %8s %10s %10s %10s\n", "case", "reads", "p50 us", "p95 us", "p99 us");
    for (const bool paced : {false, true}) {
        Figures floorFigures{};
        for (const bool floor : {true, false}) {
            const std::vector<double> us = runCase(floor, paced, reads);
            const QString name = QStringLiteral("%1, %2").arg(floor ? "floor" : "gatebridge", paced ? "paced" : "whole");
            if (int(us.size()) < reads) {
                std::printf("%-24s lost a read after %zu of %d\n", qPrintable(name), us.size(), reads);
                continue;
            }
            const Figures f = percentiles(us);
            if (floor)
                floorFigures = f;
            std::printf("%-24s %8d %10.0f %10.0f %10.0f", qPrintable(name), reads, f.p50, f.p95, f.p99);
            if (!floor)
                std::printf("   p50 %.1fx the floor", f.p50 / floorFigures.p50);
            std::printf("\n");
        }
    }
    return 0;
}
