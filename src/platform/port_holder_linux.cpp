// Who holds a serial device, from the open files listed under /proc. A pseudo-terminal's own
// far end (a reader simulator holds both ends so bytes wait for the service) is the device,
// not a program using the port.
#include "platform/port_holder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// True when the open file `fd` of process `pid` is the master of pseudo-terminal `index`.
bool isMasterOf(const QDir &process, const QFileInfo &fd, const QString &index)
{
    const QString target = fd.symLinkTarget();
    if (target != u"/dev/ptmx" && target != u"/dev/pts/ptmx")
        return false;
    QFile info(process.filePath(QStringLiteral("fdinfo/") + fd.fileName()));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : info.readAll().split('\n'))
        if (line.startsWith("tty-index:") && line.mid(10).trimmed() == index.toLatin1())
            return true;
    return false;
}

// True when `process` has `device` open and is not the device's own far end.
bool holds(const QDir &process, const QString &device)
{
    const QString ptyIndex = device.startsWith(QLatin1String("/dev/pts/")) ? device.mid(9) : QString();
    bool open = false;
    for (const QFileInfo &fd : QDir(process.filePath(QStringLiteral("fd"))).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        if (!ptyIndex.isEmpty() && isMasterOf(process, fd, ptyIndex))
            return false;
        open = open || fd.symLinkTarget() == device;
    }
    return open;
}

} // namespace

QString serialPortHolder(const QString &path)
{
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty())
        return {};
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toLongLong() <= 0 || !holds(QDir(proc.filePath(pid)), device))
            continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        return QStringLiteral("%1 (process %2)").arg(name, pid);
    }
    return {};
}
