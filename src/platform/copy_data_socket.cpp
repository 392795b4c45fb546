/*
 * Implements copy-data on Linux over local sockets. send checks that the socket exists and that
 * its folder is safe, connects, checks who owns the peer, writes one frame and waits for a
 * one-byte acknowledgement. receiverProblem runs the same checks without sending, for the
 * self-check. encodeFrame and decodeHeader hold the frame layout that both sides share.
 */
#include "platform/copy_data_socket.h"

#include "platform/private_dir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The connect timeout used by both send and receiverProblem.
constexpr int kConnectMs = 1000;
// Paths longer than this many UTF-8 bytes switch to the hashed name, which keeps them within the
// socket address limit.
constexpr qsizetype kMaxSocketPath = 100;

// The receiver's process runs as this user or as the superuser.
bool peerIsOurs(const QLocalSocket &socket)
{
    // If the credentials cannot be read, the peer counts as not ours.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid() || peer.uid == 0;
}

class LocalSocketCopyDataSink : public CopyDataSink {
public:
    explicit LocalSocketCopyDataSink(QString dir) : m_dir(std::move(dir)) {}

    CopyDataResult send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) override
    {
        const QString path = copydata::socketPath(m_dir, windowTitle);
        // A missing socket file and a failed connection both report NoReceiver.
        if (!QFileInfo::exists(path))
            return CopyDataResult::NoReceiver;
        // The folder is checked before connecting, so nothing is ever written to a socket another
        // user could have planted.
        if (!dirSafeForEntry(m_dir, QFileInfo(path).fileName()))
            return CopyDataResult::UnsafeFolder; // another user could have put the socket there
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(kConnectMs))
            return CopyDataResult::NoReceiver;
        if (!peerIsOurs(socket))
            return CopyDataResult::Refused;
        socket.write(copydata::encodeFrame(wParam, record));
        // Handled only if the frame is flushed, a reply arrives and its first byte is kHandled.
        // Each wait allows up to kHandledMs, so a send can take about 3 s including the connect.
        // Any other byte or a timeout means NotAnswering.
        const bool handled = socket.waitForBytesWritten(copydata::kHandledMs)
                             && socket.waitForReadyRead(copydata::kHandledMs)
                             && socket.read(1) == QByteArray(1, copydata::kHandled);
        // abort closes at once, so a late acknowledgement is dropped.
        socket.abort();
        return handled ? CopyDataResult::Handled : CopyDataResult::NotAnswering;
    }

private:
    QString m_dir;
};

} // namespace

namespace copydata {

QString defaultSocketDir()
{
    return privateRuntimeDir();
}

QString socketPath(const QString &dir, const QString &title)
{
    // Percent-encoding escapes "/" as well, so the name stays inside `dir`. For example, "Gate
    // App" becomes "gatebridge-copydata-Gate%20App". If the full path exceeds the limit, the name
    // becomes 40 hex digits of SHA-1.
    const QString prefix = QDir(dir).filePath(QStringLiteral("gatebridge-copydata-"));
    const QString readable = prefix + QString::fromLatin1(title.toUtf8().toPercentEncoding());
    if (readable.toUtf8().size() <= kMaxSocketPath)
        return readable;
    return prefix + QString::fromLatin1(QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString receiverProblem(const QString &dir, const QString &title)
{
    const QString path = socketPath(dir, title);
    if (!QFileInfo::exists(path))
        return QStringLiteral("no receiver at ") + path;
    if (!dirSafeForEntry(dir, QFileInfo(path).fileName()))
        return dir + QStringLiteral(" can be written by other users: records would be refused");
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs))
        return QStringLiteral("the receiver at %1 does not accept a connection").arg(path);
    const bool ours = peerIsOurs(socket);
    socket.abort();
    return ours ? QString() : QStringLiteral("the receiver at %1 belongs to another user").arg(path);
}

QByteArray encodeFrame(quint64 wParam, const CopyDataRecord &record)
{
    // The header takes 16 bytes: dwData at offset 0, cbData at 4 and wParam at 8, all
    // little-endian.
    QByteArray frame(kHeaderSize, '\0');
    qToLittleEndian<quint32>(record.dwData, frame.data());
    qToLittleEndian<quint32>(record.cbData, frame.data() + 4);
    qToLittleEndian<quint64>(wParam, frame.data() + 8);
    // The payload is cut or zero-padded to exactly cbData bytes. With cbData 5, "abc" becomes
    // "abc\0\0" and "abcdefg" becomes "abcde".
    return frame + record.data.left(record.cbData).leftJustified(record.cbData, '\0');
}

bool decodeHeader(const QByteArray &header, CopyDataRecord &record, quint64 &wParam)
{
    // Only the first 16 bytes are read and any extra is ignored. cbData is taken as sent.
    if (header.size() < kHeaderSize)
        return false;
    record.dwData = qFromLittleEndian<quint32>(header.constData());
    record.cbData = qFromLittleEndian<quint32>(header.constData() + 4);
    wParam = qFromLittleEndian<quint64>(header.constData() + 8);
    return true;
}

} // namespace copydata

std::unique_ptr<CopyDataSink> makeCopyDataSink(const QString &socketDir)
{
    // An empty folder means the private runtime folder.
    return std::make_unique<LocalSocketCopyDataSink>(socketDir.isEmpty() ? copydata::defaultSocketDir() : socketDir);
}
