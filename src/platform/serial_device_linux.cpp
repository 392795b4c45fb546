// Port numbers on Linux: a link comN in the device folder (made by udev rules, or pointing
// at a pseudo-terminal in tests), else the N-th on-board port. Waits and device checks on
// the port's file descriptor.
#include "platform/port_holder.h"
#include "platform/serial_open.h"
#include "platform/serial_port_control.h"
#include "platform/serial_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

QString serialDevicePath(int n, const QString &deviceDir)
{
    const QString link = QDir(deviceDir).filePath(QStringLiteral("com%1").arg(n));
    const QFileInfo info(link);
    if (!deviceDir.isEmpty() && (info.isSymLink() || info.exists()))
        return link; // a dangling link is a port that is missing, not port ttyS(N-1)
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

namespace {

bool inFolder(const QString &path, const QString &dir)
{
    return QFileInfo(path).absolutePath() == QDir(dir).absolutePath();
}

} // namespace

QString serialDeviceFallbackNote(int n, const QString &deviceDir)
{
    const QString path = serialDevicePath(n, deviceDir);
    if (deviceDir.isEmpty() || inFolder(path, deviceDir))
        return {};
    return QStringLiteral("no link com%1 in %2, the service falls back to %3").arg(n).arg(deviceDir, path);
}

QString serialDeviceTrustProblem(const QString &path, const QString &deviceDir)
{
    if (deviceDir.isEmpty() || !inFolder(path, deviceDir))
        return {}; // a system device, not an entry another user could have planted
    struct stat folder{}, entry{};
    if (::stat(QFile::encodeName(deviceDir).constData(), &folder) == 0 && (folder.st_mode & S_IWOTH))
        return QStringLiteral("the folder %1 can be written by other users").arg(deviceDir);
    if (::lstat(QFile::encodeName(path).constData(), &entry) == 0 && entry.st_uid != 0 && entry.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to user %2, not to root or this service's user").arg(path).arg(entry.st_uid);
    return {};
}

OpenProbe openSerialDeviceOnce(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    const QString words = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {OpenFailure::Missing, words};
    case EBUSY: {
        const QString holder = serialPortHolder(path);
        return {OpenFailure::InUse, holder.isEmpty() ? QStringLiteral("another port or program") : holder};
    }
    case EACCES:
    case EPERM:
        return {OpenFailure::NoPermission, words};
    default:
        return {OpenFailure::Other, words};
    }
}

QString serialPermissionAdvice()
{
    return QStringLiteral("serial devices belong to the group dialout: add the service's user to it "
                          "(sudo adduser USER dialout) and log in again");
}

bool receiveNeedsPolling()
{
    return false; // Qt SerialPort's notifier watches the device itself
}

bool waitForSerialInput(QSerialPort &port, std::chrono::microseconds wait)
{
    if (port.bytesAvailable() > 0)
        return true;
    // Qt waits whole milliseconds; a character time at 9600 baud is 1.04 ms.
    pollfd fd{int(port.handle()), POLLIN, 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const timespec timeout{time_t(seconds.count()), long(std::chrono::nanoseconds(wait - seconds).count())};
    if (::ppoll(&fd, 1, &timeout, nullptr) > 0)
        port.waitForReadyRead(0); // into the port's buffer
    return port.bytesAvailable() > 0;
}

qint64 serialBytesWaiting(QSerialPort &port)
{
    int n = 0;
    return ::ioctl(int(port.handle()), FIONREAD, &n) == 0 ? n : 0;
}

bool serialDeviceGone(QSerialPort &port, const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    pollfd fd{int(port.handle()), POLLIN, 0};
    if (::poll(&fd, 1, 0) < 0 || (fd.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return true;
    termios settings{};
    return ::tcgetattr(fd.fd, &settings) != 0;
}
