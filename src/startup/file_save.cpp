#include "startup/file_save.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <filesystem>
#include <memory>

namespace {

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr int kReplaceTries = 5;
constexpr unsigned long kReplaceRetryMs = 20;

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

// Windows refuses to replace a file another process holds open without delete sharing (a
// virus scanner, anyone reading it at that moment): a few short tries keep the new bytes.
bool replaceFile(const QString &from, const QString &to)
{
    // From UTF-16, so a path outside the Windows ANSI code page is still the same path.
    const std::filesystem::path source(from.toStdU16String()), target(to.toStdU16String());
    for (int attempt = 1;; ++attempt) {
        std::error_code error;
        std::filesystem::rename(source, target, error);
        if (!error)
            return true;
        if (attempt == kReplaceTries)
            return false;
        QThread::msleep(kReplaceRetryMs);
    }
}

} // namespace

bool saveFile(const QString &path, const QByteArray &before, const QByteArray &after)
{
    const QFileInfo old(path);
    auto temp = std::make_unique<QTemporaryFile>(path + QStringLiteral(".XXXXXX"));
    if (!temp->open())
        return old.exists() && overwriteInPlace(path, before, after);
    if (old.exists() && !sameOwner(old, QFileInfo(temp->fileName())))
        return overwriteInPlace(path, before, after);
    if (!writeAll(*temp, after) || !temp->setPermissions(old.exists() ? old.permissions() : kOwnerOnly))
        return false;
    const QString written = temp->fileName();
    temp->setAutoRemove(false);
    // Only its end lets go of the handle (close() keeps it open), and Windows refuses to move
    // a file that is still open.
    temp.reset();
    if (replaceFile(written, path))
        return true;
    QFile::remove(written);
    return false;
}
