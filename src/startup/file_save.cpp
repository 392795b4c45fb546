#include "startup/file_save.h"

#include "core/file_sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <filesystem>
#include <memory>

namespace {

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr int kReplaceTries = 5;
constexpr unsigned long kReplaceRetryMs = 20;
// QTemporaryFile fills the template's XXXXXX with six letters and digits.
const QString kStraySuffix = QStringLiteral(".XXXXXX");

bool writeAll(QFile &f, const QByteArray &bytes)
{
    return f.write(bytes) == bytes.size() && f.flush();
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

// Writes the new text into `temp` with the old file's mode and pushes it to the disk.
bool fillNewFile(QTemporaryFile &temp, const QFileInfo &old, const QByteArray &after)
{
    return temp.setPermissions(old.exists() ? old.permissions() : kOwnerOnly) && writeAll(temp, after)
        && syncToDisk(temp);
}

} // namespace

SaveOutcome saveFile(const QString &path, const QByteArray &after, const SaveStop *stop)
{
    const QFileInfo old(path);
    auto temp = std::make_unique<QTemporaryFile>(path + kStraySuffix);
    if (!temp->open())
        return SaveOutcome::NoNewFile;
    if (old.exists() && !takeOwnerOf(*temp, path))
        return SaveOutcome::OwnerNotKept;
    if (stop && stop->bytes >= 0 && stop->bytes < after.size()) {
        temp->setAutoRemove(false);
        writeAll(*temp, after.left(stop->bytes));
        return SaveOutcome::Stopped;
    }
    if (!fillNewFile(*temp, old, after))
        return SaveOutcome::Failed;
    temp->setAutoRemove(false);
    // Linux makes the new file without a name (O_TMPFILE) where it can; asking for the name
    // links it into the folder, so from here on a killed save leaves it behind.
    const QString written = temp->fileName();
    if (stop && stop->bytes >= 0)
        return SaveOutcome::Stopped; // written in full, not yet in the old file's place
    // Only its end lets go of the handle (close() keeps it open), and Windows refuses to move
    // a file that is still open.
    temp.reset();
    if (!replaceFile(written, path)) {
        QFile::remove(written);
        return SaveOutcome::Failed;
    }
    syncFolder(old.absolutePath());
    return SaveOutcome::Saved;
}

void removeSaveStrays(const QString &path)
{
    const QFileInfo file(path);
    const QRegularExpression stray(QRegularExpression::anchoredPattern(QRegularExpression::escape(file.fileName())
                                                                       + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    QDir folder = file.absoluteDir();
    for (const QFileInfo &entry : folder.entryInfoList({file.fileName() + QStringLiteral(".*")}, QDir::Files))
        if (stray.match(entry.fileName()).hasMatch() && !entry.isSymLink())
            folder.remove(entry.fileName());
}
