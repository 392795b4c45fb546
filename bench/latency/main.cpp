// Latency of a read, from the last byte written to the reader's pseudo-terminal to the line
// the gate application's receiver prints, for gatebridge and for the floor reader beside it
// in the same run: whole frames, and frames paced one byte a millisecond as a 9600-baud
// reader sends them. Copy-data delivery at a site without database or web checks.
//   bench_latency [READS]   (default 1000 per case)
#include "core/ansi_codec.h"
#include "program_env.h"
#include "pty_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kBin = QStringLiteral(GATEBRIDGE_BIN_DIR);
const QString kGate = QStringLiteral("BenchGate");

struct Figures {
    double p50, p95, p99;
};

Figures percentiles(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const auto at = [&us](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    return {at(0.50), at(0.95), at(0.99)};
}

// One case: the bridge (gatebridge or the floor) reading com3, `reads` frames sent whole or
// paced; the latency of each in microseconds, or nothing when a read went missing.
std::vector<double> runCase(bool floor, bool paced, int reads)
{
    QTemporaryDir home, devices, sockets;
    PtyReader rf(devices.path(), 1), mobile(devices.path(), 2), barcode(devices.path(), 3);
    QFile ini(home.filePath(QStringLiteral("TOLVANEX.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[KESSARO]\r\nLIB_NAME=zu\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n"
                             "S_LOCKER_YN=Y\r\nS_LOCKER_NAME=%1\r\n[LOCAL]\r\nSERIAL_DEVICE_DIR=%2\r\n"
                             "COPYDATA_SOCKET_DIR=%3\r\n")
                  .arg(kGate, devices.path(), sockets.path())
                  .toUtf8());
    ini.close();

    QProcess receiver, bridge;
    receiver.start(kBin + "/tools/gatebridge-receiver/gatebridge-receiver", {kGate, sockets.path()});
    receiver.waitForStarted();
    receiver.setReadChannel(QProcess::StandardError);
    receiver.waitForReadyRead(5000); // "listening on ..."
    receiver.setReadChannel(QProcess::StandardOutput);
    if (floor) {
        bridge.start(kBin + "/bench/latency/bench_floor_reader", {barcode.portPath(), kGate, sockets.path()});
    } else {
        bridge.setProcessEnvironment(headlessProgramEnv(home.path()));
        bridge.start(kBin + "/src/app/gatebridge", {});
    }
    bridge.waitForStarted();
    QElapsedTimer started;
    started.start();
    while (!holdsOpen(bridge.processId(), barcode.portPath()) && started.elapsed() < 20000)
        QThread::msleep(10);
    QThread::msleep(300);

    std::vector<double> latencies;
    QByteArray out;
    for (int i = 0; i < reads; ++i) {
        const QByteArray id = QByteArray::number(100000 + i);
        const QByteArray frame = "\x02" "1|" + id + "\x03";
        QElapsedTimer clock;
        if (paced) {
            for (qsizetype b = 0; b + 1 < frame.size(); ++b) {
                barcode.send(frame.mid(b, 1));
                QThread::usleep(1000);
            }
            clock.start();
            barcode.send(frame.right(1));
        } else {
            clock.start();
            barcode.send(frame);
        }
        const QByteArray expected = "text=" + id + "\n";
        while (!out.contains(expected) && clock.elapsed() < 5000)
            if (receiver.waitForReadyRead(5000))
                out += receiver.readAllStandardOutput();
        if (!out.contains(expected))
            break;
        latencies.push_back(double(clock.nsecsElapsed()) / 1000.0);
        out.clear();
    }
    bridge.kill();
    receiver.kill();
    bridge.waitForFinished();
    receiver.waitForFinished();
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
