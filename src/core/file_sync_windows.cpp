#include "core/file_sync.h"

#include <QFile>

// On Windows the flush is what Qt offers, and a new file's access comes from its folder's
// access list, so there is no owner to carry over.
bool syncToDisk(QFile &file)
{
    return file.flush();
}

void syncFolder(const QString &)
{
}

bool takeOwnerOf(QFile &, const QString &)
{
    return true;
}
