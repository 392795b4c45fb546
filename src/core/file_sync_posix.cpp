/*
 * POSIX calls for flushing a file and its folder to disk and for copying a file's owner.
 */
#include "core/file_sync.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool syncToDisk(QFile &file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

void syncFolder(const QString &folder)
{
    // A path that is not a folder fails to open and is skipped.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool takeOwnerOf(QFile &file, const QString &model)
{
    struct stat want {}, have {};
    if (::stat(QFile::encodeName(model).constData(), &want) != 0 || ::fstat(file.handle(), &have) != 0)
        return false;
    // Skipping fchown lets a non-superuser succeed when nothing changes.
    if (want.st_uid == have.st_uid && want.st_gid == have.st_gid)
        return true;
    return ::fchown(file.handle(), want.st_uid, want.st_gid) == 0;
}
