#include "startup/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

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
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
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
    // Held for the life of the service, so never stale by age; a lock whose process has
    // died (a crash) is still taken over, as QLockFile checks the owner is alive.
    m_lock->setStaleLockTime(0);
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
