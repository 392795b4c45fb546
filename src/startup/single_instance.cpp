#include "startup/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kConnectMs = 2000;

QString instanceKey(const QString &home)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir(home).canonicalPath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("gatebridge-") + QString::fromLatin1(hash.left(16));
}

QString runtimeDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

} // namespace

SingleInstance::SingleInstance(const QString &home, QObject *parent)
    : QObject(parent), m_key(instanceKey(home))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            peer->deleteLater();
            if (onActivate)
                onActivate();
        }
    });
}

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(QDir(runtimeDir()).filePath(m_key + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // a lock left by a crashed instance is taken over at once
    if (!m_lock->tryLock(0)) {
        QLocalSocket peer;
        peer.connectToServer(m_key);
        peer.waitForConnected(kConnectMs);
        peer.disconnectFromServer();
        return false;
    }
    QLocalServer::removeServer(m_key); // a socket left by a crashed instance
    m_server.listen(m_key);
    return true;
}
