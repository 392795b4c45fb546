/*
 * Names the status socket after the instance's single-instance key, inside the user's private
 * runtime folder.
 */
#include "platform/instance_request.h"
#include "platform/private_dir.h"
#include "platform/single_instance.h"

#include <QDir>

QString statusSocketName(const QString &home)
{
    const QString dir = privateRuntimeDir();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(singleInstanceKey(home) + QStringLiteral(".status"));
}
