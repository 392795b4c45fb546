#include "platform/serial_port_control.h"

#include "core/runtime_error.h"
#include "platform/serial_open.h"

#include <QHash>

namespace {

constexpr int kReopenMs = 3000;
constexpr int kReceivePollMs = 20;

// Qt SerialPort's own refusal after the system let the device open: its lock file or
// exclusive mode held by another port or program.
OpenProbe qtOpenFailure(QSerialPort &port)
{
    if (port.error() == QSerialPort::PermissionError)
        return {OpenFailure::InUse, QStringLiteral("another port or program")};
    if (port.error() == QSerialPort::DeviceNotFoundError)
        return {OpenFailure::Missing, port.errorString()};
    return {OpenFailure::Other, port.errorString()};
}

} // namespace

SerialPortControl::SerialPortControl(QString name, QObject *parent)
    : SerialPort(parent), m_name(std::move(name))
{
    m_reopenTimer.setInterval(kReopenMs);
    connect(&m_reopenTimer, &QTimer::timeout, this, &SerialPortControl::tryReopen);
    m_receivePoll.setInterval(kReceivePollMs);
    connect(&m_receivePoll, &QTimer::timeout, this, &SerialPortControl::pollReceive);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPortControl::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortControl::onError);
}

void SerialPortControl::open(const QString &commPort, const QString &settings)
{
    close();
    try {
        const int number = commPortNumber(commPort);
        m_settings = SerialSettings::parse(settings);
        m_path = serialDevicePath(number, m_deviceDir);
        openDevice(true);
    } catch (const RuntimeError &e) {
        m_openFailure = QStringLiteral("%1 %2").arg(e.code()).arg(e.description());
        emit conditionChanged();
        throw;
    }
    emit conditionChanged();
}

void SerialPortControl::markNotUsed()
{
    close();
    m_notUsed = true;
    emit conditionChanged();
}

SerialPortControl::Condition SerialPortControl::condition() const
{
    if (m_port.isOpen())
        return Condition::Open;
    if (isReopening())
        return Condition::Reopening;
    if (!m_openFailure.isEmpty())
        return Condition::OpenFailed;
    return m_notUsed ? Condition::NotUsed : Condition::Closed;
}

void SerialPortControl::close()
{
    m_openFailure.clear();
    m_notUsed = false;
    m_reopenTimer.stop();
    m_receivePoll.stop();
    if (m_port.isOpen())
        m_port.close();
    emit conditionChanged();
}

void SerialPortControl::openDevice(bool emptyInput)
{
    if (const QString problem = serialDeviceTrustProblem(m_path, m_deviceDir); !problem.isEmpty())
        throw serialOpenError(m_path, {OpenFailure::Untrusted, problem});
    // The system's open first, bounded: a driver that blocks in it must not hold the tray.
    if (const OpenProbe probe = probeSerialOpen(m_path, m_openLimit); probe.failure != OpenFailure::None)
        throw serialOpenError(m_path, probe);
    m_port.setPortName(m_path);
    m_port.setReadBufferSize(kMaxBufferedBytes);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const OpenProbe refused = qtOpenFailure(m_port);
        m_port.clearError();
        throw serialOpenError(m_path, refused);
    }
    applySettings();
    if (emptyInput)
        m_port.clear(QSerialPort::Input);
    if (receiveNeedsPolling())
        m_receivePoll.start();
}

void SerialPortControl::applySettings()
{
    // A setter the device refuses (a pseudo-terminal takes no parity or 7 data bits) leaves
    // the device's own value; the port still works.
    static const QHash<char, QSerialPort::Parity> parities = {
        {'N', QSerialPort::NoParity}, {'E', QSerialPort::EvenParity}, {'O', QSerialPort::OddParity},
        {'M', QSerialPort::MarkParity}, {'S', QSerialPort::SpaceParity}};
    m_port.setBaudRate(m_settings.baud);
    m_port.setParity(parities.value(m_settings.parity));
    m_port.setDataBits(static_cast<QSerialPort::DataBits>(m_settings.dataBits));
    m_port.setStopBits(m_settings.stopTenths == 10   ? QSerialPort::OneStop
                       : m_settings.stopTenths == 15 ? QSerialPort::OneAndHalfStop
                                                     : QSerialPort::TwoStop);
    m_port.clearError();
}

QByteArray SerialPortControl::input()
{
    if (!m_port.isOpen())
        return {};
    if (serialBytesWaiting(m_port) > 0 || m_port.bytesAvailable() == 0)
        m_port.waitForReadyRead(0); // takes what the system holds, without waiting
    // read(n), not readAll(): readAll grows a large buffer for every call and gives it back,
    // which for a byte at a time costs more than the read.
    return m_port.read(m_port.bytesAvailable());
}

qint64 SerialPortControl::inBufferCount()
{
    if (!m_port.isOpen())
        return 0;
    return m_port.bytesAvailable() + serialBytesWaiting(m_port);
}

void SerialPortControl::output(const QByteArray &bytes)
{
    emit outputCalled(bytes);
    if (!m_port.isOpen()) {
        if (isReopening())
            return; // the device is away: what it would get is lost, as on a pulled cable
        throw RuntimeError(8018, QStringLiteral("Operation valid only when the port is open"));
    }
    m_port.write(bytes);
    m_port.flush();
}

bool SerialPortControl::waitForInput(std::chrono::microseconds wait)
{
    return m_port.isOpen() && waitForSerialInput(m_port, wait);
}

void SerialPortControl::onReadyRead()
{
    if (m_inEvent)
        m_pending = true; // raised again after the handler if it leaves these bytes waiting
    else
        queueReceive();
}

void SerialPortControl::pollReceive()
{
    // Reading an empty buffer asks the system for bytes; those that come raise readyRead.
    if (m_port.isOpen() && !m_inEvent && m_port.bytesAvailable() == 0)
        m_port.readAll();
}

void SerialPortControl::queueReceive()
{
    // Raised from the event loop, outside Qt's own readyRead, so that a wait inside the
    // handler still reports the bytes it brings.
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        if (m_port.isOpen() && m_port.bytesAvailable() > 0)
            raiseReceive();
    });
}

void SerialPortControl::raiseReceive()
{
    m_inEvent = true;
    m_pending = false;
    emit commEvent(kReceive);
    m_inEvent = false;
    // Bytes nobody reads raise no second event until more come, so an idle port never spins.
    if (m_pending)
        queueReceive();
}

void SerialPortControl::onError(QSerialPort::SerialPortError error)
{
    if ((error != QSerialPort::ReadError && error != QSerialPort::ResourceError) || !m_port.isOpen()
        || m_reopenTimer.isActive())
        return;
    // A vanished device reports ReadError over and over while the port stays open. A healthy
    // one reports it too when Qt acts on a readiness whose bytes the channel has already
    // read: that is no loss, and the port goes on reading.
    if (serialDeviceGone(m_port, m_path)) {
        QMetaObject::invokeMethod(this, &SerialPortControl::deviceLost, Qt::QueuedConnection);
        return;
    }
    m_port.clearError();
    m_port.setReadBufferSize(kMaxBufferedBytes); // reading again, should Qt have stopped it
}

void SerialPortControl::deviceLost()
{
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_receivePoll.stop();
    m_reopenTimer.start();
    emit conditionChanged();
    const QString every = QString::number(m_reopenTimer.interval() / 1000.0);
    log(m_name + QStringLiteral(": port lost [") + m_path + QStringLiteral("], reopening every ") + every
        + QStringLiteral(" s"));
}

void SerialPortControl::tryReopen()
{
    try {
        openDevice(false);
    } catch (const RuntimeError &) {
        return; // still gone; the timer tries again
    }
    m_reopenTimer.stop();
    emit conditionChanged();
    log(m_name + QStringLiteral(": port reopened [") + m_path + u']');
}

void SerialPortControl::log(const QString &line) const
{
    if (m_log)
        m_log(line);
}
