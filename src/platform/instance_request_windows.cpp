// Questions to the running instance on Windows: its local socket is the named pipe of the
// instance key.
#include "platform/instance_request.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

std::optional<QByteArray> askRunningInstance(const QString &home, const QByteArray &request, int waitMs)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir(home).canonicalPath().toUtf8(), QCryptographicHash::Sha1).toHex();
    QLocalSocket peer;
    peer.connectToServer(QStringLiteral("gatebridge-") + QString::fromLatin1(hash.left(16)));
    if (!peer.waitForConnected(2000))
        return std::nullopt;
    peer.write(request + '\n');
    QByteArray answer;
    while (peer.waitForReadyRead(waitMs))
        answer += peer.readAll();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}
