/*
 * Carries a one-line request and its answer over a named local socket. servePeer answers the first
 * line a peer sends and then disconnects it; a peer that leaves without asking triggers
 * `activate`. StatusServer runs its own thread with a QLocalServer and answers from a table that
 * publish replaces under a mutex. askRunningInstance is the client side: it sends a line and
 * collects everything until the server goes quiet.
 */
#include "platform/instance_request.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <memory>

namespace {

constexpr int kConnectMs = 2000;

} // namespace

void servePeer(QLocalSocket *peer, const std::function<void()> &activate,
               const std::function<QByteArray(const QByteArray &)> &answer)
{
    // Shared by both handlers. After the first full line, later data is ignored and the disconnect
    // no longer counts as an activation.
    const auto asked = std::make_shared<bool>(false);
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, asked, answer] {
        if (*asked || !peer->canReadLine())
            return;
        *asked = true;
        // At most 4096 bytes are read; trimming drops the newline, so "status json\n" looks up
        // "status json".
        const QByteArray request = peer->readLine(4096).trimmed();
        peer->write(answer ? answer(request) : QByteArray());
        peer->disconnectFromServer();
    });
    // A peer that closes without sending a full line calls activate.
    QObject::connect(peer, &QLocalSocket::disconnected, peer, [peer, asked, activate] {
        if (!*asked && activate)
            activate();
        peer->deleteLater();
    });
    // A peer that is no longer connected when handed over is treated as one that left without
    // asking.
    if (peer->state() != QLocalSocket::ConnectedState) {
        peer->deleteLater();
        if (activate)
            activate();
    }
}

StatusServer::StatusServer(QString socketName, QObject *parent) : QThread(parent), m_name(std::move(socketName))
{
    // With an empty name the thread never starts, but publish still stores answers.
    if (!m_name.isEmpty())
        start();
}

StatusServer::~StatusServer()
{
    // quit ends exec() in run(), and wait keeps `this` alive for the connection handler until the
    // thread has finished.
    quit();
    wait();
}

void StatusServer::publish(const QHash<QByteArray, QByteArray> &answers)
{
    const QMutexLocker lock(&m_mutex);
    m_answers = answers;
}

QByteArray StatusServer::answerTo(const QByteArray &request) const
{
    const QMutexLocker lock(&m_mutex);
    return m_answers.value(request, QByteArrayLiteral("unknown request\n"));
}

void StatusServer::run()
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_name); // left by a crashed instance; ours while we hold the lock
    if (!server.listen(m_name))
        return;
    // The server lives on run()'s stack in this thread, and its handler runs here as well.
    // answerTo takes the mutex because publish runs on another thread.
    connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
        while (QLocalSocket *peer = server.nextPendingConnection())
            servePeer(peer, {}, [this](const QByteArray &request) { return answerTo(request); });
    });
    exec();
}

std::optional<QByteArray> askRunningInstance(const QString &home, const QByteArray &request, int waitMs)
{
    const QString name = statusSocketName(home);
    if (name.isEmpty())
        return std::nullopt;
    QLocalSocket peer;
    peer.connectToServer(name);
    if (!peer.waitForConnected(kConnectMs))
        return std::nullopt;
    peer.write(request + '\n');
    QByteArray answer;
    // The loop reads until waitMs passes with no new data, or until the server's disconnect ends
    // the wait. The final readAll collects whatever is left. An empty answer counts the same as no
    // instance.
    while (peer.waitForReadyRead(waitMs))
        answer += peer.readAll();
    answer += peer.readAll();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}
