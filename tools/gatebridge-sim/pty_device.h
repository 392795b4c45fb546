#pragma once

#include <QByteArray>
#include <QString>

// The reader's end of a serial line. Either a pseudo-terminal pair made here, whose port end
// is linked under a chosen name as a udev rule links a USB adapter, or an existing device
// opened for writing. unplug() takes a made device away the way pulling the cable does (the
// far end is closed and the link removed); plugIn() brings a new one back under the same link.
class PtyDevice {
public:
    // A pseudo-terminal pair; `link` may be empty (no link, the port's own path only).
    static PtyDevice made(const QString &link);
    // An existing device such as /dev/ttyUSB0 or the port end of someone else's pty.
    static PtyDevice existing(const QString &path);
    ~PtyDevice();
    PtyDevice(PtyDevice &&other) noexcept;
    PtyDevice(const PtyDevice &) = delete;
    PtyDevice &operator=(const PtyDevice &) = delete;
    PtyDevice &operator=(PtyDevice &&) = delete;

    bool isPlugged() const { return m_fd >= 0; }
    // The port's device path (what the service opens), empty while unplugged.
    QString portPath() const { return m_portPath; }
    QString error() const { return m_error; }

    bool plugIn();
    void unplug();
    bool send(const QByteArray &bytes);
    // What the other side wrote: up to `count` bytes, waiting at most `msecs` in all.
    QByteArray receive(qsizetype count, int msecs);

private:
    PtyDevice() = default;
    bool openExisting();

    QString m_link;
    QString m_existing;
    QString m_portPath;
    QString m_error;
    int m_fd = -1;   // the reader's end (or the given device)
    int m_port = -1; // the port end of a made pair
};
