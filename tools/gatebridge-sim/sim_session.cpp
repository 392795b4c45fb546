/*
 * Drives one simulated reader: frames and capture reads become byte pieces written to the
 * PtyDevice, and run interprets the command lines. The current chunk size and gap shape every
 * write, and the chunk and gap commands change them for all later sends. Every piece goes through
 * write, which pauses between pieces and turns a failed send into an error.
 */
#include "sim_session.h"

#include "ops/capture_file.h"

#include <QThread>
#include <algorithm>

namespace {

// Whole numbers of zero or more only, so "chunk -3" falls through to the unknown-command error in
// run.
bool readCount(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= 0;
}

// True when the capture recorded when each chunk of the read came.
bool recordedTimes(const CaptureRead &read)
{
    return !read.chunkOffsetsMs.isEmpty()
           && std::all_of(read.chunkOffsetsMs.cbegin(), read.chunkOffsetsMs.cend(), [](qint64 ms) { return ms >= 0; });
}

} // namespace

SimSession::SimSession(PtyDevice device, int chunk, int gapMs, QString channel)
    : m_device(std::move(device)), m_chunk(chunk), m_gapMs(gapMs), m_channel(std::move(channel))
{
}

void SimSession::pause() const
{
    if (m_gapMs > 0)
        QThread::msleep(ulong(m_gapMs));
}

QList<QByteArray> SimSession::rechunked(const QByteArray &bytes) const
{
    // Zero or a negative size means one piece. Otherwise 10 bytes with chunk 4 give pieces of 4, 4
    // and 2, and empty input gives no pieces, so nothing is sent.
    if (m_chunk <= 0)
        return {bytes};
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += m_chunk)
        pieces << bytes.mid(at, m_chunk);
    return pieces;
}

bool SimSession::write(const QList<QByteArray> &pieces, QString &error)
{
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            pause();
        if (!m_device.send(pieces[i])) {
            error = m_device.isPlugged() ? QStringLiteral("the device took no bytes") : QStringLiteral("unplugged");
            return false;
        }
    }
    return true;
}

bool SimSession::sendFrame(const QString &notation, QString &error)
{
    bool ok = false;
    const QByteArray bytes = parseChunk(notation, &ok);
    if (!ok) {
        error = QStringLiteral("cannot read the frame ") + notation;
        return false;
    }
    return write(rechunked(bytes), error);
}

bool SimSession::writeAtRecordedTimes(const CaptureRead &read, QString &error)
{
    qint64 last = 0;
    for (qsizetype i = 0; i < read.chunks.size(); ++i) {
        // Offsets count from the start of the read, so each chunk sleeps only the difference to
        // the latest earlier offset: offsets 0, 40, 30, 100 sleep 0, 40, 0 and 60 ms. A chunk with
        // no offset reads as 0 and goes at once.
        const qint64 at = read.chunkOffsetsMs.value(i);
        if (at > last)
            QThread::msleep(ulong(at - last));
        last = std::max(last, at);
        if (!write({read.chunks[i]}, error))
            return false;
    }
    return true;
}

bool SimSession::sendCapture(const QString &path, QString &error)
{
    const Capture capture = readCaptureFile(path, error);
    // Failure is judged by `error` no longer being empty, so it must arrive empty, as it does from
    // run.
    if (!error.isEmpty())
        return false;
    bool first = true;
    for (const CaptureRead &read : capture.reads) {
        if (!m_channel.isEmpty() && read.channel != m_channel)
            continue;
        if (!first)
            pause();
        first = false;
        // Recorded times are used only when no chunk size is set; with a chunk size the gap is the
        // only timing.
        if (m_chunk <= 0 && recordedTimes(read)) {
            if (!writeAtRecordedTimes(read, error))
                return false;
            continue;
        }
        QList<QByteArray> pieces;
        // Each capture chunk is split on its own, so a piece never spans two recorded chunks.
        for (const QByteArray &chunk : read.chunks)
            pieces << (m_chunk > 0 ? rechunked(chunk) : QList<QByteArray>{chunk});
        if (!write(pieces, error))
            return false;
    }
    return true;
}

QStringList SimSession::run(const QString &line, bool &quit)
{
    // The first word is the command and the words after it its argument; an empty line has no
    // command and gets a bare "ok".
    const QString command = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QString rest = line.section(u' ', 1, -1, QString::SectionSkipEmpty);
    QString error;
    QStringList reply;
    int n = 0;
    if (command == QLatin1String("send"))
        sendFrame(rest, error);
    else if (command == QLatin1String("capture"))
        sendCapture(rest, error);
    else if (command == QLatin1String("chunk") && readCount(rest, n))
        m_chunk = n;
    else if (command == QLatin1String("gap") && readCount(rest, n))
        m_gapMs = n;
    else if (command == QLatin1String("wait") && readCount(rest, n))
        QThread::msleep(ulong(n));
    else if (command == QLatin1String("unplug"))
        m_device.unplug();
    else if (command == QLatin1String("plug")) {
        if (m_device.plugIn())
            reply << QStringLiteral("device ") + m_device.portPath();
        else
            error = m_device.error();
    } else if (command == QLatin1String("receive") && readCount(rest.section(u' ', 0, 0), n)) {
        int msecs = 0;
        if (!readCount(rest.section(u' ', 1, 1), msecs))
            msecs = 3000;
        reply << QStringLiteral("received ") + QString::fromLatin1(m_device.receive(n, msecs).toHex().toUpper());
    } else if (command == QLatin1String("quit"))
        quit = true;
    else if (!command.isEmpty())
        error = QStringLiteral("cannot read the command ") + line;
    // An error replaces any reply lines gathered so far; `error`, not the return values of
    // sendFrame and sendCapture, carries the outcome.
    if (!error.isEmpty())
        return {QStringLiteral("error: ") + error};
    return reply << QStringLiteral("ok");
}
