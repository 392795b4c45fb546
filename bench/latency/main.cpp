// Latency of a read, from the last byte written to the reader's pseudo-terminal to the line
// the gate application's receiver prints, for gatebridge and for the floor reader beside it
// in the same run: whole frames, and frames paced one byte a millisecond as a 9600-baud
// reader sends them; delivered by copy-data, and typed through XTest when an X display is
// given (GATEBRIDGE_TEST_DISPLAY or DISPLAY). A site without database or web checks.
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

struct CaseResult {
    std::vector<double> latencies; // microseconds, fewer when a read went missing
    double cpuUsPerRead = 0;       // the bridge process's CPU time (user + system) per read
};

// One case: the bridge (gatebridge or the floor) reading the barcode port, `reads` frames sent
// whole or paced.
CaseResult runCase(bool floor, bool paced, BridgeRun::Delivery delivery, int reads)
{
    BridgeRun run(floor, delivery);
    CaseResult result;
    const double cpuBefore = run.cpuMs();
    for (int i = 0; i < reads; ++i) {
        const double us = run.read(100000 + i, paced);
        if (us < 0) {
            std::printf("read %d lost; the receiver printed [%s]\n", 100000 + i, run.unmatched().constData());
            break;
        }
        result.latencies.push_back(us);
    }
    result.cpuUsPerRead = (run.cpuMs() - cpuBefore) * 1000.0 / double(std::max<size_t>(1, result.latencies.size()));
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    QList<BridgeRun::Delivery> deliveries{BridgeRun::Delivery::CopyData};
    if (qEnvironmentVariableIsSet("GATEBRIDGE_TEST_DISPLAY") || qEnvironmentVariableIsSet("DISPLAY"))
        deliveries << BridgeRun::Delivery::Keystrokes;
    std::printf("%-32s %8s %10s %10s %10s %12s\n", "case", "reads", "p50 us", "p95 us", "p99 us", "CPU us/read");
    for (const BridgeRun::Delivery delivery : deliveries) {
        for (const bool paced : {false, true}) {
            Figures floorFigures{};
            double floorCpu = 0;
            for (const bool floor : {true, false}) {
                const CaseResult result = runCase(floor, paced, delivery, reads);
                const std::vector<double> &us = result.latencies;
                const QString name = QStringLiteral("%1, %2, %3")
                                         .arg(floor ? "floor" : "gatebridge", paced ? "paced" : "whole",
                                              delivery == BridgeRun::Delivery::CopyData ? "copy-data" : "keys");
                if (int(us.size()) < reads) {
                    std::printf("%-32s lost a read after %zu of %d\n", qPrintable(name), us.size(), reads);
                    continue;
                }
                const Figures f = percentiles(us);
                if (floor) {
                    floorFigures = f;
                    floorCpu = result.cpuUsPerRead;
                }
                std::printf("%-32s %8d %10.0f %10.0f %10.0f %12.0f", qPrintable(name), reads, f.p50, f.p95, f.p99,
                            result.cpuUsPerRead);
                if (!floor && floorFigures.p50 > 0)
                    std::printf("   p50 %.2fx, CPU %.2fx the floor, p99 %+.0f us", f.p50 / floorFigures.p50,
                                floorCpu > 0 ? result.cpuUsPerRead / floorCpu : 0.0, f.p99 - floorFigures.p99);
                std::printf("\n");
            }
        }
    }
    return 0;
}
