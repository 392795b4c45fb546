/*
 * Runs a small HTTP server on the loopback address and records what clients send. Each connection
 * is served once its request head is complete: the head and request line are stored,
 * requestArrived is emitted, and the respond function picks a Reply, which answerAll makes the
 * same for every request. After the reply's delay the answer goes out by mode: Never sends nothing
 * and leaves the connection open, Raw writes the body as it is, Reset writes the body and then
 * resets, and Answer writes a status line, headers and body; Raw and Answer then close normally.
 */
#include "http_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

#ifdef Q_OS_WIN
using NativeSocket = SOCKET;
#else
using NativeSocket = int;
#endif

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Drops the connection with a reset (RST) instead of an orderly close: no lingering.
void resetConnection(QTcpSocket *socket)
{
    // l_onoff 1 with l_linger 0 makes the close that follows send a reset at once, dropping unsent
    // data.
    const linger now{1, 0};
    ::setsockopt(NativeSocket(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&now),
                 sizeof now);
    socket->abort();
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    answerAll({});
    // With no port given the system chooses a free one; base() reads it back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString LocalHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalHttpServer::answerAll(const Reply &reply)
{
    respond = [reply](const QByteArray &) { return reply; };
}

void LocalHttpServer::serve(QTcpSocket *socket)
{
    ++connections;
    // Parented to the server so sockets still open are deleted with it; a disconnected one deletes
    // itself.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Wait for the whole head; the requests under test have no body.
        if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
            return;
        // Disconnected so later bytes on this socket do not start a second answer.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        const QByteArray head = socket->readAll();
        const QByteArray line = head.left(head.indexOf("\r\n")).trimmed();
        requestHeads << head;
        requestLines << line;
        emit requestArrived(line);
        const Reply reply = respond(line);
        // The guard skips the answer when the socket was deleted during the delay.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [guard, reply] {
            if (guard)
                answer(guard, reply);
        });
    });
}

void LocalHttpServer::answer(QTcpSocket *socket, const Reply &reply)
{
    if (reply.mode == Reply::Mode::Never)
        return;
    if (reply.mode == Reply::Mode::Raw || reply.mode == Reply::Mode::Reset)
        socket->write(reply.body);
    if (reply.mode == Reply::Mode::Reset) {
        socket->flush();
        resetConnection(socket);
        return;
    }
    if (reply.mode == Reply::Mode::Answer) {
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
                      "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body);
    }
    socket->disconnectFromHost();
}
