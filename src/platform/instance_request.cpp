#include "platform/instance_request.h"

#include <QLocalSocket>
#include <memory>

void servePeer(QLocalSocket *peer, const std::function<void()> &activate,
               const std::function<QByteArray(const QByteArray &)> &answer)
{
    const auto asked = std::make_shared<bool>(false);
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, asked, answer] {
        if (*asked || !peer->canReadLine())
            return;
        *asked = true;
        const QByteArray request = peer->readLine(4096).trimmed();
        peer->write(answer ? answer(request) : QByteArray());
        peer->disconnectFromServer();
    });
    QObject::connect(peer, &QLocalSocket::disconnected, peer, [peer, asked, activate] {
        if (!*asked && activate)
            activate();
        peer->deleteLater();
    });
    if (peer->state() != QLocalSocket::ConnectedState) {
        peer->deleteLater();
        if (activate)
            activate();
    }
}
