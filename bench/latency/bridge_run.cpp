/*
 * Runs a reader bridge as a child process (gatebridge, or the floor reader on the barcode port
 * alone) next to a receiver process, writes barcode frames into pseudo-terminal readers and times
 * how long the receiver takes to print the matching line. The constructor writes the ini into a
 * temporary home, starts the receiver and waits for its ready line, then starts the bridge and
 * polls until it holds its ports. read and burst collect the receiver's standard output in m_out
 * until the expected line shows up. residentKiB and cpuMs read /proc for the bridge's pid, and the
 * destructor kills both processes.
 */
#include "bridge_run.h"

#include "program_env.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

const QString kBin = QStringLiteral(GATEBRIDGE_BIN_DIR);
const QString kGate = QStringLiteral("BenchGate");

// A frame is STX, "1|", the decimal id, then ETX; for example, id 7 gives five bytes.
QByteArray frame(int id)
{
    return "\x02" "1|" + QByteArray::number(id) + "\x03";
}

} // namespace

BridgeRun::BridgeRun(bool floor, Delivery delivery)
    : m_floor(floor), m_delivery(delivery), m_rf(m_devices.path(), 1), m_mobile(m_devices.path(), 2), m_barcode(m_devices.path(), 3)
{
    // The ini goes into m_home, the directory later passed to headlessProgramEnv. The .arg order
    // fills %1 with the gate name, %2 with the device dir, %3 with the socket dir and %4 with Y
    // only for copy-data. COM ports 1, 2 and 3 match the PtyReader numbers of m_rf, m_mobile and
    // m_barcode.
    QFile ini(m_home.filePath(QStringLiteral("TOLVANEX.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[KESSARO]\r\nLIB_NAME=zu\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n"
                             "S_LOCKER_YN=%4\r\nS_LOCKER_NAME=%1\r\n[LOCAL]\r\nSERIAL_DEVICE_DIR=%2\r\n"
                             "COPYDATA_SOCKET_DIR=%3\r\nKEYSTROKE_BACKEND=xtest\r\n")
                  .arg(kGate, m_devices.path(), m_sockets.path(), delivery == Delivery::CopyData ? "Y" : "N")
                  .toUtf8());
    ini.close();

    const QString display = qEnvironmentVariable("GATEBRIDGE_TEST_DISPLAY", qEnvironmentVariable("DISPLAY"));
    // The receiver is started before the bridge, so it is already listening, or already has focus,
    // when the first read arrives.
    startReceiver(display);
    QProcessEnvironment env = headlessProgramEnv(m_home.path());
    env.insert(QStringLiteral("DISPLAY"), display);
    m_bridge.setProcessEnvironment(env);
    QElapsedTimer started;
    started.start();
    if (floor) {
        QStringList args{m_barcode.portPath(), kGate, m_sockets.path()};
        if (delivery == Delivery::Keystrokes)
            args << QStringLiteral("keys");
        m_bridge.start(kBin + "/bench/latency/bench_floor_reader", args);
    } else {
        m_bridge.start(kBin + "/src/app/gatebridge", {});
    }
    m_bridge.waitForStarted();
    // Polls every 200 µs for up to 20 s; if the ports are never all open, m_startMs stays -1.
    while (!holdsPorts() && started.elapsed() < 20000)
        QThread::usleep(200);
    if (holdsPorts())
        m_startMs = started.elapsed();
    // There is a fixed 300 ms settle time after the ports open and before any read is sent.
    QThread::msleep(300);
}

BridgeRun::~BridgeRun()
{
    // Both processes are killed without a graceful stop and then reaped.
    m_bridge.kill();
    m_receiver.kill();
    m_bridge.waitForFinished();
    m_receiver.waitForFinished();
}

// The receiver says on standard error when it listens ("listening on ...") or has the
// keyboard focus ("ready"); its lines come on standard output.
void BridgeRun::startReceiver(const QString &display)
{
    if (m_delivery == Delivery::CopyData) {
        m_receiver.start(kBin + "/tools/gatebridge-receiver/gatebridge-receiver", {kGate, m_sockets.path()});
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_receiver.setProcessEnvironment(env);
        m_receiver.start(kBin + "/tests/platform/keystroke_capture", {});
    }
    m_receiver.waitForStarted();
    // waitForReadyRead follows the current read channel, so it waits on standard error for the
    // ready line. It then switches back, so that the waits in read and burst react to standard
    // output.
    m_receiver.setReadChannel(QProcess::StandardError);
    // Waits up to 10 s; the result is not checked.
    m_receiver.waitForReadyRead(10000);
    m_receiver.setReadChannel(QProcess::StandardOutput);
}

QByteArray BridgeRun::lineOf(int id) const
{
    // Read 42 is expected as "text=42\n" from the copy-data receiver and as "1|42\n" when typed.
    return (m_delivery == Delivery::CopyData ? "text=" : "1|") + QByteArray::number(id) + "\n";
}

bool BridgeRun::holdsPorts() const
{
    const qint64 pid = m_bridge.processId();
    // The floor reader opens only the barcode port.
    if (m_floor)
        return holdsOpen(pid, m_barcode.portPath());
    return holdsOpen(pid, m_rf.portPath()) && holdsOpen(pid, m_mobile.portPath()) && holdsOpen(pid, m_barcode.portPath());
}

qint64 BridgeRun::residentKiB() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line "VmRSS:   12345 kB" becomes "12345 kB" after mid(6) and trimming, and its first
    // space-separated field is 12345. The result is -1 if the file cannot be opened or has no such
    // line.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double BridgeRun::cpuMs() const
{
    // schedstat's first field: nanoseconds on a CPU, finer than stat's clock ticks; summed
    // over the threads (the copy-data sender has one of its own)
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid());
    double ns = 0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            ns += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

double BridgeRun::read(int id, bool paced)
{
    const QByteArray bytes = frame(id);
    QElapsedTimer clock;
    if (paced) {
        // When paced, every byte except the last goes out one at a time with 1 ms gaps before the
        // clock starts; for id 7, four bytes are sent here and ETX is sent timed.
        for (qsizetype b = 0; b + 1 < bytes.size(); ++b) {
            m_barcode.send(bytes.mid(b, 1));
            QThread::usleep(1000);
        }
    }
    clock.start();
    m_barcode.send(paced ? bytes.right(1) : bytes);
    const QByteArray expected = lineOf(id);
    // Output accumulates until the expected line is present or 5 s have passed since the last
    // byte.
    while (!m_out.contains(expected) && clock.elapsed() < 5000)
        if (m_receiver.waitForReadyRead(5000))
            m_out += m_receiver.readAllStandardOutput();
    // On a loss, m_out is left intact so that unmatched() can show what arrived.
    if (!m_out.contains(expected))
        return -1;
    m_out.clear();
    return double(clock.nsecsElapsed()) / 1000.0;
}

int BridgeRun::burst(int firstId, int count, int gapUs)
{
    for (int i = 0; i < count; ++i) {
        m_barcode.send(frame(firstId + i));
        if (gapUs > 0)
            QThread::usleep(gapUs);
    }
    const QByteArray last = lineOf(firstId + count - 1);
    QElapsedTimer clock;
    clock.start();
    // Only the last read's line is waited for, up to 3 s, before counting.
    while (!m_out.contains(last) && clock.elapsed() < 3000)
        if (m_receiver.waitForReadyRead(3000))
            m_out += m_receiver.readAllStandardOutput();
    int whole = 0;
    qsizetype from = 0;
    // Each line is searched for from the previous match's position, so a line that arrives out of
    // order or is merged into another is not counted.
    for (int i = 0; i < count; ++i) {
        const qsizetype at = m_out.indexOf(lineOf(firstId + i), from);
        if (at < 0)
            continue;
        ++whole;
        from = at;
    }
    // Cleared whether or not every read arrived, so the next burst starts empty.
    m_out.clear();
    return whole;
}
