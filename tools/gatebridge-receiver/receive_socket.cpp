// The receiver on Linux: a local socket named after the window title.
#include "platform/copy_data_socket.h"
#include "record_line.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

namespace {

using OnRecord = std::function<void(const CopyDataRecord &)>;

// Handles the frames of one sender; true once a whole record has been handed on.
bool handleFrame(QLocalSocket *peer, const OnRecord &onRecord)
{
    CopyDataRecord record;
    quint64 wParam = 0;
    // Peeks rather than reads, so a frame that has not fully arrived stays buffered for the next
    // readyRead.
    const QByteArray header = peer->peek(copydata::kHeaderSize);
    // Returns false, ending the caller's loop, when the header does not decode or the body is not
    // all there yet.
    if (!copydata::decodeHeader(header, record, wParam)
        || peer->bytesAvailable() < copydata::kHeaderSize + qint64(record.cbData))
        return false;
    // Header and body are consumed only once both are present.
    peer->skip(copydata::kHeaderSize);
    record.data = peer->read(record.cbData);
    onRecord(record);
    // After the record is handed on, one acknowledgement byte goes back to the sender.
    peer->write(QByteArray(1, copydata::kHandled));
    peer->flush();
    return true;
}

} // namespace

int receiveCopyData(const QString &title, const QString &socketDir, const OnRecord &onRecord)
{
    const QString path = copydata::socketPath(socketDir.isEmpty() ? copydata::defaultSocketDir() : socketDir, title);
    QLocalServer server;
    // Removes any server left at the same path, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    if (!server.listen(path)) {
        std::fprintf(stderr, "gatebridge-receiver: cannot listen on %s: %s\n", qPrintable(path),
                     qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, &onRecord] {
                // Loops because one readyRead can bring several frames, stopping at the first
                // incomplete one.
                while (handleFrame(peer, onRecord)) {
                }
            });
        }
    });
    std::fprintf(stderr, "gatebridge-receiver: listening on %s\n", qPrintable(path));
    // Runs until the event loop is told to quit; all connection handling happens inside it.
    return QCoreApplication::exec();
}
