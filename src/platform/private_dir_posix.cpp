/*
 * Finds private folders and opens files in them for the effective user. privateRuntimeDir takes
 * XDG_RUNTIME_DIR, else a per-user folder in the temp folder, else one in the home, whichever
 * first passes isPrivateDir. openOwnFileToAppend checks the folder, creates or opens the file
 * without following links, and keeps it only as a regular file the user owns.
 */
#include "platform/private_dir.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real folder (not a link to one), the user's own, with no access for group or others.
bool isPrivateDir(const QString &dir)
{
    struct stat st {};
    // lstat rather than stat: a link to a folder fails S_ISDIR, so a planted link is refused.
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString privateSubdir(const QString &parent, const QString &name)
{
    if (parent.isEmpty())
        return {};
    const QString dir = QDir(parent).filePath(name);
    ::mkdir(QFile::encodeName(dir).constData(), 0700); // an existing folder is checked below
    return isPrivateDir(dir) ? dir : QString();
}

} // namespace

QString privateRuntimeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateDir(runtime))
        return runtime;
    // The effective uid in the name, e.g. gatebridge-1000, keeps users' folders apart.
    const QString user = QStringLiteral("gatebridge-%1").arg(::geteuid());
    QString dir = privateSubdir(QDir::tempPath(), user);
    if (dir.isEmpty()) // taken by someone else: the home is the user's alone
        dir = privateSubdir(QDir::homePath(), QStringLiteral(".") + user);
    return dir;
}

bool dirSafeForEntry(const QString &dir, const QString &entry)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const uid_t me = ::geteuid();
    // A root-owned 1777 folder such as /tmp passes only through the sticky-bit test below, for an
    // entry the user owns.
    if (st.st_uid != me && st.st_uid != 0)
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    struct stat own {};
    return (st.st_mode & S_ISVTX) && !entry.isEmpty()
           && ::lstat(QFile::encodeName(QDir(dir).filePath(entry)).constData(), &own) == 0 && own.st_uid == me;
}

namespace {

// An open file that is a regular file of the user's own.
bool isOwnRegularFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

OwnFile openOwnFileToAppend(QFile &file, const QString &dir, const QString &name)
{
    if (!dirSafeForEntry(dir))
        return OwnFile::UnsafeFolder;
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(name));
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    OwnFile kind = OwnFile::Created;
    // O_CREAT with O_EXCL fails on any existing name, a link included, so Created means this call
    // made the file.
    int fd = ::open(path.constData(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        kind = OwnFile::Opened;
        fd = ::open(path.constData(), kFlags);
    }
    // fstat on the open descriptor checks the very file opened, not a name that could be swapped.
    if (fd >= 0 && isOwnRegularFile(fd) && file.open(fd, QIODevice::Append, QFileDevice::AutoCloseHandle))
        return kind;
    if (fd >= 0)
        ::close(fd);
    return OwnFile::Failed;
}
