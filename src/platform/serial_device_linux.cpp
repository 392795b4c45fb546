// Port numbers on Linux: a link comN in the device folder (made by udev rules, or pointing
// at a pseudo-terminal in tests), else the N-th on-board port. Waits and device checks on
// the port's file descriptor.
#include "platform/serial_port_control.h"
#include "platform/serial_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

QString serialDevicePath(int n, const QString &deviceDir)
{
    const QString link = QDir(deviceDir).filePath(QStringLiteral("com%1").arg(n));
    const QFileInfo info(link);
    if (!deviceDir.isEmpty() && (info.isSymLink() || info.exists()))
        return link; // a dangling link is a port that is missing, not port ttyS(N-1)
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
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
