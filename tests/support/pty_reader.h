#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A reader device on a real pseudo-terminal: the test holds the far end and the link comN
// in a device folder points at the port end, as a udev rule would link a USB adapter.
// unplug() takes the device away the way pulling the cable does; plugIn() brings a new one
// back under the same link.
class PtyReader {
public:
    PtyReader(const QString &deviceDir, int number)
        : m_link(QDir(deviceDir).filePath(QStringLiteral("com%1").arg(number)))
    {
        plugIn();
    }
    ~PtyReader() { unplug(); }
    PtyReader(const PtyReader &) = delete;
    PtyReader &operator=(const PtyReader &) = delete;

    bool isPlugged() const { return m_master >= 0; }
    QString portPath() const { return m_portPath; }

    void plugIn()
    {
        if (m_master >= 0)
            return;
        int port = -1;
        char name[128] = {};
        if (openpty(&m_master, &port, name, nullptr, nullptr) != 0)
            return;
        fcntl(m_master, F_SETFD, FD_CLOEXEC); // a child process must not keep the device alive
        termios raw{};
        tcgetattr(port, &raw);
        cfmakeraw(&raw);
        tcsetattr(port, TCSANOW, &raw);
        ::close(port);
        m_portPath = QString::fromLocal8Bit(name);
        QFile::remove(m_link);
        QFile::link(m_portPath, m_link);
    }

    void unplug()
    {
        if (m_master < 0)
            return;
        ::close(m_master);
        m_master = -1;
        QFile::remove(m_link);
    }

    void send(const QByteArray &bytes) const
    {
        if (m_master >= 0)
            (void)::write(m_master, bytes.constData(), size_t(bytes.size()));
    }

    // Writes what the device takes now, without waiting; the number of bytes written.
    qsizetype sendWhatFits(const QByteArray &bytes) const
    {
        if (m_master < 0)
            return 0;
        const int flags = fcntl(m_master, F_GETFL);
        fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        const ssize_t n = ::write(m_master, bytes.constData(), size_t(bytes.size()));
        fcntl(m_master, F_SETFL, flags);
        return n > 0 ? n : 0;
    }

    // What the port wrote, read until `count` bytes came or `msecs` passed.
    QByteArray receive(qsizetype count, int msecs = 3000) const
    {
        QByteArray got;
        QDeadlineTimer deadline(msecs);
        while (m_master >= 0 && got.size() < count && !deadline.hasExpired()) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
        }
        return got;
    }

private:
    QString m_link;
    QString m_portPath;
    int m_master = -1;
};
