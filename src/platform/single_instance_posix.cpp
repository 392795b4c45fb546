/*
 * Claims the single instance on POSIX with an exclusive flock on a lock file in the private
 * runtime folder, then listens on a local socket beside it. A later start that finds the lock held
 * connects to that socket to wake the running instance.
 */
#include "platform/single_instance.h"

#include "platform/instance_request.h"
#include "platform/private_dir.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kConnectMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &home, QObject *parent)
    : QObject(parent), m_key(singleInstanceKey(home)), m_dir(privateRuntimeDir())
{
    // Each pending connection is served in one pass; the handlers forward only to callbacks that
    // are set, and answer a request with empty bytes otherwise.
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection())
            servePeer(peer, [this] { if (onActivate) onActivate(); }, [this](const QByteArray &request) {
                return onRequest ? onRequest(request) : QByteArray();
            });
    });
}

SingleInstance::~SingleInstance()
{
    // Closing the descriptor releases the flock.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::lockPath() const
{
    return m_dir.isEmpty() ? QString() : QDir(m_dir).filePath(m_key + QStringLiteral(".lock"));
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_dir.isEmpty()) {
        m_failure = QStringLiteral("no private runtime folder");
        return Claim::Unsure;
    }
    // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CLOEXEC keeps started programs
    // from inheriting the lock.
    m_lockFd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Only EWOULDBLOCK on an opened file means another instance holds the lock; any other
        // error leaves the start unguarded.
        if (m_lockFd >= 0 && error == EWOULDBLOCK) {
            ::close(m_lockFd);
            m_lockFd = -1;
            QLocalSocket peer;
            peer.connectToServer(QDir(m_dir).filePath(m_key));
            peer.waitForConnected(kConnectMs);
            peer.disconnectFromServer();
            return Claim::Running;
        }
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_lockFd = -1;
        m_failure = lockPath() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        return Claim::Unsure;
    }
    const QString socket = QDir(m_dir).filePath(m_key);
    QLocalServer::removeServer(socket); // left by a crashed instance; ours while we hold the lock
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(socket);
    return Claim::Only;
}
