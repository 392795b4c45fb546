// The user's private folder on Windows: the local application data folder, which the
// system gives to the user alone.
#include "platform/private_dir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString privateRuntimeDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString own = QDir(dir).filePath(QStringLiteral("gatebridge"));
    return QDir().mkpath(own) ? own : QString();
}

bool dirSafeForEntry(const QString &dir, const QString &)
{
    return QDir(dir).exists(); // the folder's access list decides; nothing to check here
}

OwnFile openOwnFileToAppend(QFile &file, const QString &dir, const QString &name)
{
    file.setFileName(QDir(dir).filePath(name));
    const bool fresh = !file.exists();
    if (!file.open(QIODevice::Append))
        return OwnFile::Failed;
    return fresh ? OwnFile::Created : OwnFile::Opened;
}
