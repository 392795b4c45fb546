/*
 * Builds a per-home name from the first 16 hex characters of the SHA-1 of the home's canonical
 * path.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

QString singleInstanceKey(const QString &home)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir(home).canonicalPath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("gatebridge-") + QString::fromLatin1(hash.left(16));
}
