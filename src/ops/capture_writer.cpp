/*
 * Appends each read the service handles to a capture file per day, in the format parseCapture
 * reads back. write names the file after the read's day and opens it through openOwnFileToAppend.
 * It puts the header first only when the file was just created, then the block captureBlock
 * builds. m_failed keeps a run of failures to one log line until a write succeeds, and
 * removeOldCaptures runs only after a new day's file has been written.
 */
#include "ops/capture_writer.h"

#include "ops/capture_file.h"
#include "channels/read_record.h"
#include "platform/private_dir.h"
#include "startup/context.h"
#include "startup/write_log.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace {

constexpr int kDefaultKeep = 14;

int keepFiles(const Context &ctx)
{
    bool ok = false;
    const int n = ctx.localValue(QStringLiteral("CAPTURE_KEEP_FILES")).toInt(&ok);
    // A missing, non-numeric or non-positive setting keeps 14 files.
    return ok && n > 0 ? n : kDefaultKeep;
}

// A value as a capture line holds it: control characters by name, reader bytes as \xNN,
// blanks at either end as \x20 (a line's value is read trimmed).
QString captureValue(const QString &text)
{
    QString out = readableText(text);
    // Leading and trailing blanks become \x20 because parseCapture trims each line: " ab " is
    // written as "\x20ab\x20".
    qsizetype lead = 0;
    while (lead < out.size() && out[lead] == u' ')
        ++lead;
    qsizetype trail = 0;
    // The bound keeps trail from counting blanks that lead already counted: "   " gives lead 3 and
    // trail 0.
    while (trail < out.size() - lead && out[out.size() - 1 - trail] == u' ')
        ++trail;
    const QString blank = QStringLiteral("\\x20");
    return blank.repeated(lead) + out.mid(lead, out.size() - lead - trail) + blank.repeated(trail);
}

// An event "kind: text" as a capture line.
QString eventLine(const QString &event)
{
    const qsizetype colon = event.indexOf(QLatin1String(": "));
    if (colon < 0)
        return event;
    return event.left(colon + 2) + captureValue(event.mid(colon + 2));
}

} // namespace

QString captureDir(const Context &ctx)
{
    const QString dir = ctx.localValue(QStringLiteral("CAPTURE_DIR"));
    return dir.isEmpty() ? dir : QDir(ctx.home).absoluteFilePath(dir);
}

QString captureFileName(const QDate &day)
{
    return QStringLiteral("gatebridge_") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".capture");
}

QString captureHeader(const QDate &day)
{
    return QStringLiteral("format: gatebridge-capture 1\nsource: recorded by the service (CAPTURE_DIR)\ndate: ")
           + day.toString(Qt::ISODate) + QStringLiteral("\n");
}

QString captureBlock(const ReadRecord &read)
{
    QString out = QStringLiteral("\nread: ") + read.at.toString(QStringLiteral("HH:mm:ss.zzz")) + u' '
                  + outcomeName(read.outcome) + u'\n';
    out += QStringLiteral("channel: ") + readerName(read.box) + u'\n';
    out += QStringLiteral("site: ") + captureValue(read.site) + u'\n';
    out += QStringLiteral("now: ") + read.at.toString(QStringLiteral("yyyyMMddHHmmss")) + u'\n';
    for (const ReadChunk &chunk : read.chunks)
        out += QStringLiteral("chunk: @%1 ").arg(chunk.offsetMs) + chunkNotation(chunk.bytes) + u'\n';
    for (const QString &event : read.events)
        out += eventLine(event) + u'\n';
    // A read with no events writes "nothing", which parseCapture requires of such a read.
    if (read.events.isEmpty())
        out += QStringLiteral("nothing\n");
    return out;
}

CaptureWriter::CaptureWriter(Context &ctx)
    : m_ctx(ctx), m_dir(captureDir(ctx)), m_keep(keepFiles(ctx))
{
}

void CaptureWriter::write(const ReadRecord &read)
{
    // A read that carries no bytes is not recorded.
    if (!enabled() || read.chunks.isEmpty())
        return;
    const QDate day = read.at.date();
    const QString name = captureFileName(day);
    QFile file;
    const OwnFile opened = QDir().mkpath(m_dir) ? openOwnFileToAppend(file, m_dir, name) : OwnFile::Failed;
    const bool fresh = opened == OwnFile::Created;
    const bool written = (fresh || opened == OwnFile::Opened)
                         && file.write(((fresh ? captureHeader(day) : QString()) + captureBlock(read)).toUtf8()) >= 0
                         && file.flush();
    // std::exchange sets m_failed and returns its old value, so only the first failure of a run is
    // logged.
    if (!written && !std::exchange(m_failed, true))
        WriteLog(m_ctx, opened == OwnFile::UnsafeFolder
                            ? QStringLiteral("Capture: [") + m_dir + QStringLiteral("] can be written by other users, reads not recorded")
                            : QStringLiteral("Capture: cannot write [") + QDir(m_dir).filePath(name)
                                  + QStringLiteral("], reads not recorded"));
    if (written)
        m_failed = false;
    if (written && fresh)
        removeOldCaptures();
}

void CaptureWriter::removeOldCaptures() const
{
    const QStringList files = QDir(m_dir).entryList({QStringLiteral("gatebridge_????????.capture")}, QDir::Files, QDir::Name);
    // The names carry yyyyMMdd, so name order is day order. With m_keep 14 and 16 files, the loop
    // removes the first 2.
    for (qsizetype i = 0; i + m_keep < files.size(); ++i)
        QFile::remove(QDir(m_dir).filePath(files[i]));
}
