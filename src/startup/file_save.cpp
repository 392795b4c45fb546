#include "startup/file_save.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace {

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

bool writeAll(QFile &f, const QByteArray &bytes)
{
    return f.write(bytes) == bytes.size() && f.flush();
}

// In place, for a file whose folder takes no new file or whose owner a new file would not
// have. The file grows first, so a full disk fails before any old byte is overwritten; a
// shorter text is written over the old one and the rest cut off.
bool overwriteInPlace(const QString &path, const QByteArray &before, const QByteArray &after)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    if (after.size() > before.size()
        && !(f.seek(before.size()) && writeAll(f, after.mid(before.size())))) {
        f.resize(before.size());
        return false;
    }
    if (f.seek(0) && writeAll(f, after.left(before.size())) && f.resize(after.size()))
        return true;
    f.seek(0);
    writeAll(f, before);
    f.resize(before.size());
    return false;
}

bool sameOwner(const QFileInfo &a, const QFileInfo &b)
{
    return a.ownerId() == b.ownerId() && a.groupId() == b.groupId();
}

} // namespace

bool saveFile(const QString &path, const QByteArray &before, const QByteArray &after)
{
    const QFileInfo old(path);
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return old.exists() && overwriteInPlace(path, before, after);
    if (old.exists() && !sameOwner(old, QFileInfo(temp.fileName())))
        return overwriteInPlace(path, before, after);
    if (!writeAll(temp, after) || !temp.setPermissions(old.exists() ? old.permissions() : kOwnerOnly))
        return false;
    temp.close();
    std::error_code error;
    std::filesystem::rename(temp.fileName().toStdString(), path.toStdString(), error);
    if (error)
        return false;
    temp.setAutoRemove(false);
    return true;
}
