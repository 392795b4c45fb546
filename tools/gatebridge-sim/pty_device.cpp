/*
 * Provides the simulator's serial line as a pseudo-terminal, either a new pair or an existing
 * device opened directly. In a new pair the port side is put in raw mode and can be reached
 * through a symlink. The object owns its descriptors and link; it gives them up on move and
 * releases them through unplug on destruction. send and receive work on m_fd.
 */
#include "pty_device.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyDevice PtyDevice::made(const QString &link)
{
    PtyDevice d;
    d.m_link = link;
    d.plugIn();
    return d;
}

PtyDevice PtyDevice::existing(const QString &path)
{
    PtyDevice d;
    d.m_existing = path;
    d.plugIn();
    return d;
}

PtyDevice::PtyDevice(PtyDevice &&other) noexcept
    : m_link(std::move(other.m_link)), m_existing(std::move(other.m_existing)),
      m_portPath(std::move(other.m_portPath)), m_error(std::move(other.m_error)), m_fd(other.m_fd),
      m_port(other.m_port)
{
    // The source gives up its descriptors and link path, so its destructor's unplug closes nothing
    // and removes no link the new object now owns.
    other.m_fd = -1;
    other.m_port = -1;
    other.m_link.clear();
}

PtyDevice::~PtyDevice() { unplug(); }

bool PtyDevice::openExisting()
{
    m_fd = ::open(QFile::encodeName(m_existing).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = m_existing + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_portPath = m_existing;
    return true;
}

bool PtyDevice::plugIn()
{
    // Already plugged: calling again does nothing.
    if (m_fd >= 0)
        return true;
    if (!m_existing.isEmpty())
        return openExisting();
    int port = -1;
    char name[128] = {};
    // name receives the port side's path, which becomes portPath.
    if (::openpty(&m_fd, &port, name, nullptr, nullptr) != 0) {
        m_error = QStringLiteral("openpty: ") + QString::fromLocal8Bit(std::strerror(errno));
        m_fd = -1;
        return false;
    }
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    // Raw mode on the port side lets bytes pass unchanged, with no line editing, echo or newline
    // translation.
    termios raw{};
    ::tcgetattr(port, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(port, TCSANOW, &raw);
    // Held open (and never read) while plugged, so bytes sent before the service opens the
    // port wait for it instead of being dropped with the line's last close.
    m_port = port;
    ::fcntl(m_port, F_SETFD, FD_CLOEXEC);
    m_portPath = QString::fromLocal8Bit(name);
    if (!m_link.isEmpty()) {
        // Any file already at the link path is replaced.
        QFile::remove(m_link);
        if (!QFile::link(m_portPath, m_link)) {
            m_error = QStringLiteral("cannot link ") + m_link;
            // unplug closes both descriptors and leaves the object unplugged, with m_error set.
            unplug();
            return false;
        }
    }
    return true;
}

void PtyDevice::unplug()
{
    // m_fd marks being plugged; m_port is closed only along with it.
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    if (m_port >= 0)
        ::close(m_port);
    m_port = -1;
    m_portPath.clear();
    if (!m_link.isEmpty())
        QFile::remove(m_link);
}

bool PtyDevice::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    // Writes until every byte is out, retrying after EINTR and EAGAIN and stopping at any other
    // error; the result is false unless all bytes were written.
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
        done += qMax<ssize_t>(n, 0);
    }
    return done == bytes.size();
}

QByteArray PtyDevice::receive(qsizetype count, int msecs)
{
    QByteArray got;
    QDeadlineTimer deadline(msecs);
    while (m_fd >= 0 && got.size() < count && !deadline.hasExpired()) {
        pollfd p{m_fd, POLLIN, 0};
        // The wait is at least 1 ms, so it never becomes 0 or negative; a timeout or an
        // interrupted poll just rechecks the deadline.
        if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(m_fd, buf, size_t(qMin<qsizetype>(sizeof buf, count - got.size())));
        // End of file or a read error stops early with the bytes so far, so the result may hold
        // fewer than count.
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    return got;
}
