#pragma once

#include "platform/serial_open.h"
#include "platform/serial_port.h"
#include "platform/serial_settings.h"

#include <QSerialPort>
#include <QTimer>
#include <functional>

// True where the system's notice of arriving bytes does not reach Qt SerialPort, so that an
// open port asks for them on a short timer instead (under Wine; see docs/windows.md).
bool receiveNeedsPolling();

// A reader's serial port on Qt SerialPort. It opens by port number and settings text, raises
// the receive event for arriving bytes and survives a device that disappears: on a read or
// resource error that the device confirms (it is really gone, not merely without bytes) it
// closes the port, logs once and tries to reopen it every few seconds until the device is
// back; a reopened port keeps what arrived. It buffers at most kMaxBufferedBytes: past
// that, bytes wait in the system until the channel reads.
class SerialPortControl : public SerialPort {
    Q_OBJECT
public:
    explicit SerialPortControl(QString name, QObject *parent = nullptr);

    // Folder of the comN links (Linux).
    void setDeviceDir(const QString &dir) { m_deviceDir = dir; }
    // Receives the port's own log lines (lost device, device back).
    void setLogger(std::function<void(const QString &)> log) { m_log = std::move(log); }
    void setReopenIntervalMs(int ms) { m_reopenTimer.setInterval(ms); }
    void setOpenLimit(std::chrono::milliseconds limit) { m_openLimit = limit; }

    static constexpr qint64 kMaxBufferedBytes = 64 * 1024;
    // The bytes the port holds in memory (inBufferCount adds those the system still holds).
    qint64 bufferedBytes() const { return m_port.bytesAvailable(); }

    // Sets the port number and settings text, empties the receive buffer and opens the port.
    // Throws RuntimeError: 13 for a port number that is not a number, 380 for settings that
    // do not parse, 8002 for a missing port, 8005 for a port in use, 75 for a device this
    // user may not open or whose device folder is not to be trusted, 8010 for a device that
    // did not open within the open limit (kSerialOpenLimit). The description names the
    // device and what happened to it.
    void open(const QString &commPort, const QString &settings);
    // Closes the port and stops reopening it; closing a closed port is no error.
    void close();
    // Closed because its settings name no port ("사용안함" or "0").
    void markNotUsed();
    bool isOpen() const { return m_port.isOpen(); }
    // True while the device is gone and the port waits to reopen it.
    bool isReopening() const { return m_reopenTimer.isActive(); }

    // What became of the port, for the live status.
    enum class Condition { Closed, NotUsed, Open, OpenFailed, Reopening };
    Condition condition() const;
    // The code and description of the error of the last open, while the port stays closed.
    QString openFailure() const { return m_openFailure; }
    // The device the port opens (or last tried to).
    QString devicePath() const { return m_path; }

    QByteArray input() override;
    qint64 inBufferCount() override;
    // Throws RuntimeError 8018 on a port that is not open (never opened, failed to open, or
    // closed); while a lost device waits to reopen the bytes are dropped.
    void output(const QByteArray &bytes) override;
    bool waitForInput(std::chrono::microseconds wait) override;
    std::chrono::microseconds characterTime() const override { return m_settings.characterTime(); }

signals:
    // The condition() may have changed: opened, failed to open, closed, lost, reopened.
    void conditionChanged();

private:
    void openDevice(bool emptyInput);
    void applySettings();
    void onReadyRead();
    void pollReceive();
    void queueReceive();
    void raiseReceive();
    void onError(QSerialPort::SerialPortError error);
    void deviceLost();
    void tryReopen();
    void log(const QString &line) const;

    QString m_name;
    QString m_deviceDir;
    QString m_path;
    QString m_openFailure;
    bool m_notUsed = false;
    std::chrono::milliseconds m_openLimit = kSerialOpenLimit;
    SerialSettings m_settings;
    QSerialPort m_port;
    QTimer m_reopenTimer;
    QTimer m_receivePoll;
    std::function<void(const QString &)> m_log;
    bool m_inEvent = false;
    bool m_pending = false;
    bool m_queued = false;
};
