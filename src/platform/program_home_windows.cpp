#include "platform/program_home.h"

#include <QFileInfo>

// Without it QFileInfo reads only the read-only attribute, which a folder under Program Files
// lacks though its access list keeps a user from writing there.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;

bool userMayWriteHome(const QString &dir)
{
    ++qt_ntfs_permission_lookup;
    const bool writable = QFileInfo(dir).isWritable();
    --qt_ntfs_permission_lookup;
    return writable;
}
