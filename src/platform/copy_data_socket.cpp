#include "platform/copy_data_socket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

namespace {

constexpr int kConnectMs = 1000;
// A gate application that never answers must not hold the readers forever.
constexpr int kHandledMs = 5000;
constexpr qsizetype kMaxSocketPath = 100;

class LocalSocketCopyDataSink : public CopyDataSink {
public:
    explicit LocalSocketCopyDataSink(QString dir) : m_dir(std::move(dir)) {}

    bool send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) override
    {
        QLocalSocket socket;
        socket.connectToServer(copydata::socketPath(m_dir, windowTitle));
        if (!socket.waitForConnected(kConnectMs))
            return false;
        socket.write(copydata::encodeFrame(wParam, record));
        socket.waitForBytesWritten(kHandledMs);
        socket.waitForReadyRead(kHandledMs);
        socket.disconnectFromServer();
        return true;
    }

private:
    QString m_dir;
};

} // namespace

namespace copydata {

QString defaultSocketDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString socketPath(const QString &dir, const QString &title)
{
    const QString prefix = QDir(dir).filePath(QStringLiteral("gatebridge-copydata-"));
    const QString readable = prefix + QString::fromLatin1(title.toUtf8().toPercentEncoding());
    if (readable.toUtf8().size() <= kMaxSocketPath)
        return readable;
    return prefix + QString::fromLatin1(QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray encodeFrame(quint64 wParam, const CopyDataRecord &record)
{
    QByteArray frame(kHeaderSize, '\0');
    qToLittleEndian<quint32>(record.dwData, frame.data());
    qToLittleEndian<quint32>(record.cbData, frame.data() + 4);
    qToLittleEndian<quint64>(wParam, frame.data() + 8);
    return frame + record.data.left(record.cbData).leftJustified(record.cbData, '\0');
}

bool decodeHeader(const QByteArray &header, CopyDataRecord &record, quint64 &wParam)
{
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
    return std::make_unique<LocalSocketCopyDataSink>(socketDir.isEmpty() ? copydata::defaultSocketDir() : socketDir);
}
