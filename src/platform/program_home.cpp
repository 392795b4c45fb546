/*
 * Picks the home from GATEBRIDGE_HOME, the executable's folder or the configuration folder, first
 * match winning.
 */
#include "platform/program_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString programHome()
{
    const QString env = qEnvironmentVariable("GATEBRIDGE_HOME");
    if (!env.isEmpty())
        return env;
    const QString exeDir = QCoreApplication::applicationDirPath();
    // An existing TOLVANEX.ini alone suffices, even in a folder the user may not write.
    if (QFileInfo(QDir(exeDir).filePath(QStringLiteral("TOLVANEX.ini"))).isFile() || userMayWriteHome(exeDir))
        return exeDir;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("gatebridge"));
}
