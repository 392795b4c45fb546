// Port numbers on Linux: a link comN in the device folder (made by udev rules, or pointing
// at a pseudo-terminal in tests), else the N-th on-board port.
#include "platform/serial_port_control.h"
#include "platform/serial_settings.h"

#include <QDir>
#include <QFileInfo>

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
