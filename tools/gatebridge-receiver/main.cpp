// gatebridge-receiver NAME [SOCKET_DIR]: plays the gate application on Linux. It listens as
// the window titled NAME for the copy-data records gatebridge sends and prints one line
// "dwData=N cbData=N text=TEXT" per record at once, TEXT being the record's ANSI bytes up to
// the zero byte. SOCKET_DIR is gatebridge's COPYDATA_SOCKET_DIR ($XDG_RUNTIME_DIR, else the
// temp folder, when not given).
#include "core/ansi_codec.h"
#include "platform/copy_data_socket.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

namespace {

// Handles the frames of one sender; true once a whole record has been printed.
bool handleFrame(QLocalSocket *peer, const AnsiCodec &codec)
{
    CopyDataRecord record;
    quint64 wParam = 0;
    const QByteArray header = peer->peek(copydata::kHeaderSize);
    if (!copydata::decodeHeader(header, record, wParam)
        || peer->bytesAvailable() < copydata::kHeaderSize + qint64(record.cbData))
        return false;
    peer->skip(copydata::kHeaderSize);
    record.data = peer->read(record.cbData);
    const qsizetype end = record.data.indexOf('\0');
    const QString text = codec.decode(end < 0 ? record.data : record.data.left(end));
    std::printf("dwData=%u cbData=%u text=%s\n", record.dwData, record.cbData, text.toUtf8().constData());
    std::fflush(stdout);
    peer->write(QByteArray(1, copydata::kHandled));
    peer->flush();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: gatebridge-receiver NAME [SOCKET_DIR]\n");
        return 2;
    }
    const QString path = copydata::socketPath(args.size() > 1 ? args[1] : copydata::defaultSocketDir(), args[0]);
    const AnsiCodec codec;
    QLocalServer server;
    QLocalServer::removeServer(path);
    if (!server.listen(path)) {
        std::fprintf(stderr, "gatebridge-receiver: cannot listen on %s: %s\n", qPrintable(path),
                     qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, &codec] {
                while (handleFrame(peer, codec)) {
                }
            });
        }
    });
    std::fprintf(stderr, "gatebridge-receiver: listening on %s\n", qPrintable(path));
    return app.exec();
}
