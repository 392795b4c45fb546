/*
 * Checks home write access with access(2), refusing the superuser outright.
 */
#include "platform/program_home.h"

#include <QFile>
#include <unistd.h>

bool userMayWriteHome(const QString &dir)
{
    return ::geteuid() != 0 && ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}
