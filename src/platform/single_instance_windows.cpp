// One instance on Windows: a named mutex in the session's namespace, which the system
// releases with the process that holds it, and a local socket (a named pipe) to ask the
// running instance to show itself.
#include "platform/single_instance.h"

#include <QLocalSocket>
#include <windows.h>

namespace {

constexpr int kConnectMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &home, QObject *parent)
    : QObject(parent), m_key(singleInstanceKey(home))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            peer->deleteLater();
            if (onActivate)
                onActivate();
        }
    });
}

SingleInstance::~SingleInstance() = default; // the mutex handle closes with the process

QString SingleInstance::lockPath() const
{
    return QStringLiteral("Local\\") + m_key;
}

SingleInstance::Claim SingleInstance::claim()
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(lockPath().utf16()));
    if (!mutex) {
        m_failure = lockPath() + QStringLiteral(": error %1").arg(GetLastError());
        return Claim::Unsure;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        QLocalSocket peer;
        peer.connectToServer(m_key);
        peer.waitForConnected(kConnectMs);
        peer.disconnectFromServer();
        return Claim::Running;
    }
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_key);
    return Claim::Only;
}
