/*
 * Reads one HTTP answer step by step. feed appends bytes to a pending buffer and calls advance
 * until a step needs more bytes or reading ends. Each call runs the current step: head, body,
 * chunk size, chunk data, chunk end or trailer. The head sets the status and the framing, and the
 * body steps move bytes from the pending buffer into the body, checking the size cap before each
 * append. complete and fail both end reading and clear pending bytes, and fail also clears the
 * body, so feed then ignores input.
 */
#include "web/http_answer.h"

#include <QList>

namespace {

// No real answer head or chunk line comes near these; more is a server gone wrong.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxLineBytes = 4 * 1024;

// The end of the first line in `bytes` (the index of its LF), -1 when no line is complete.
qsizetype lineEnd(const QByteArray &bytes)
{
    return bytes.indexOf('\n');
}

// Takes the first line (without its CR LF or LF) off `bytes`.
QByteArray takeLine(QByteArray &bytes, qsizetype end)
{
    QByteArray line = bytes.left(end);
    bytes.remove(0, end + 1);
    // CR LF and bare LF both end a line; only a CR right before the LF is dropped.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The three-digit status of a status line "HTTP/1.x NNN reason"; 0 when it is none.
int statusOf(const QByteArray &line)
{
    if (!line.startsWith("HTTP/"))
        return 0;
    const QList<QByteArray> parts = line.split(' ');
    // The code must be the second space-separated field and exactly three characters: "HTTP/1.1
    // 200 OK" gives 200, "HTTP/1.1 20 OK" gives 0.
    if (parts.size() < 2 || parts[1].size() != 3)
        return 0;
    bool ok = false;
    const int status = parts[1].toInt(&ok);
    // toInt accepts a sign, so "-99" parses; the lower bound rejects it, and also "099".
    return ok && status >= 100 ? status : 0;
}

} // namespace

void HttpAnswer::feed(const QByteArray &bytes)
{
    if (m_state != State::Reading)
        return;
    m_pending += bytes;
    // Steps repeat while they make progress; a step returns false when it waits for bytes or has
    // ended the answer.
    while (m_state == State::Reading && advance()) {
    }
}

void HttpAnswer::closed()
{
    if (m_state != State::Reading)
        return;
    // Only a body with neither Content-Length nor chunks ends at the close; a close during the
    // trailer also completes, because the last chunk has already arrived.
    const bool runsToClose = m_step == Step::Body && m_framing == Framing::UntilClose;
    if (runsToClose || m_step == Step::Trailer)
        complete();
    else
        fail(Failure::CutOff);
}

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    // Matches the lowercased name plus a colon, so "content-length: 5" is found by
    // "Content-Length"; the first matching line wins, and trimming removes each line's CR.
    const QByteArray wanted = name.toLower() + ':';
    for (const QByteArray &line : m_head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith(wanted))
            return trimmed.mid(wanted.size()).trimmed();
    }
    return {};
}

// One step of reading; false when it needs more bytes (or reading ended).
bool HttpAnswer::advance()
{
    switch (m_step) {
    case Step::Head: return readHead();
    case Step::Body: return readBody();
    case Step::ChunkSize: return readChunkSize();
    case Step::ChunkData: return readChunkData();
    case Step::ChunkEnd: return readLineEnd(Step::ChunkSize);
    case Step::Trailer: return readTrailer();
    }
    return false;
}

bool HttpAnswer::readHead()
{
    qsizetype end = m_pending.indexOf("\r\n\r\n");
    qsizetype skip = 4;
    const qsizetype bare = m_pending.indexOf("\n\n");
    // Whichever blank line comes first ends the head: CR LF CR LF skips 4 bytes, a bare LF LF
    // skips 2.
    if (bare >= 0 && (end < 0 || bare < end))
        end = bare, skip = 2;
    if (end < 0)
        return m_pending.size() > kMaxHeadBytes ? fail(Failure::Malformed) : false;
    const QByteArray head = m_pending.left(end);
    m_pending.remove(0, end + skip);
    return parseHead(head);
}

bool HttpAnswer::parseHead(const QByteArray &head)
{
    const qsizetype firstLineEnd = lineEnd(head);
    const int status = statusOf((firstLineEnd < 0 ? head : head.first(firstLineEnd)).trimmed());
    if (status == 0)
        return fail(Failure::Malformed);
    // An interim answer's head is dropped and the step stays Head, so the next answer is read from
    // the bytes after it; 101 counts as final.
    if (status < 200 && status != 101)
        return true; // an interim answer: the final one follows
    m_status = status;
    m_head = head;
    startBody();
    // startBody may already have completed or failed the answer, for example on 204 or an
    // oversized Content-Length; the loop then stops.
    return m_state == State::Reading;
}

void HttpAnswer::startBody()
{
    // These statuses carry no body, so the answer completes at its head.
    if (m_status == 204 || m_status == 304 || m_status == 101) {
        complete();
        return;
    }
    // Chunked framing takes precedence over a Content-Length that is also present.
    if (header("Transfer-Encoding").toLower().contains("chunked")) {
        m_framing = Framing::Chunked;
        m_step = Step::ChunkSize;
        return;
    }
    const QByteArray length = header("Content-Length");
    m_step = Step::Body;
    // With no Content-Length the framing stays UntilClose, so the body runs to the connection's
    // close.
    if (length.isEmpty())
        return;
    bool ok = false;
    m_remaining = length.toLongLong(&ok);
    // "abc" or "-1" fail as Malformed; a length of 0 completes at once.
    if (!ok || m_remaining < 0)
        fail(Failure::Malformed);
    else if (m_remaining > m_maxBody)
        fail(Failure::TooLarge);
    else if (m_remaining == 0)
        complete();
    else
        m_framing = Framing::Length;
}

bool HttpAnswer::readBody()
{
    if (m_pending.isEmpty())
        return false;
    if (m_framing == Framing::UntilClose) {
        append(m_pending);
        m_pending.clear();
        // Only closed can end this framing, so this step never reports progress.
        return false;
    }
    // Takes at most what remains: with 10 bytes pending and 4 remaining, 6 stay pending and
    // complete then discards them.
    const QByteArray part = m_pending.left(m_remaining);
    m_pending.remove(0, part.size());
    m_remaining -= part.size();
    if (append(part) && m_remaining == 0)
        complete();
    return false;
}

bool HttpAnswer::readChunkSize()
{
    const qsizetype end = lineEnd(m_pending);
    if (end < 0)
        return m_pending.size() > kMaxLineBytes ? fail(Failure::Malformed) : false;
    QByteArray line = takeLine(m_pending, end);
    // Chunk extensions are ignored: "1a;name=x" gives 0x1A = 26 bytes.
    if (const qsizetype extension = line.indexOf(';'); extension >= 0)
        line.truncate(extension);
    bool ok = false;
    const qint64 size = line.trimmed().toLongLong(&ok, 16);
    if (!ok || size < 0)
        return fail(Failure::Malformed);
    // The cap counts what the body already holds. With a 100-byte cap and 80 bytes read, a chunk
    // of size 20 (32) fails before any of its data arrives.
    if (size > m_maxBody - m_body.size())
        return fail(Failure::TooLarge);
    m_remaining = size;
    // A zero-size chunk is the last one; trailer lines follow it.
    m_step = size == 0 ? Step::Trailer : Step::ChunkData;
    return true;
}

bool HttpAnswer::readChunkData()
{
    if (m_pending.isEmpty())
        return false;
    const QByteArray part = m_pending.left(m_remaining);
    m_pending.remove(0, part.size());
    m_remaining -= part.size();
    // readChunkSize already checked this chunk against the cap, so this append keeps the bytes.
    append(part);
    if (m_remaining > 0)
        return false;
    m_step = Step::ChunkEnd;
    return true;
}

// The CR LF after a chunk's data.
bool HttpAnswer::readLineEnd(Step next)
{
    const qsizetype end = lineEnd(m_pending);
    if (end < 0)
        return m_pending.size() > 2 ? fail(Failure::Malformed) : false;
    if (!takeLine(m_pending, end).isEmpty())
        return fail(Failure::Malformed);
    m_step = next;
    return true;
}

// Trailer lines after the last chunk, up to an empty line.
bool HttpAnswer::readTrailer()
{
    const qsizetype end = lineEnd(m_pending);
    if (end < 0)
        return m_pending.size() > kMaxLineBytes ? fail(Failure::Malformed) : false;
    // Trailer fields are discarded; the empty line ends the answer.
    if (takeLine(m_pending, end).isEmpty())
        complete();
    return m_state == State::Reading;
}

bool HttpAnswer::append(const QByteArray &bytes)
{
    // Subtracting keeps the comparison from overflowing: with a cap of 1000 and 900 bytes held,
    // 101 more bytes fail.
    if (bytes.size() > m_maxBody - m_body.size())
        return fail(Failure::TooLarge);
    m_body += bytes;
    return true;
}

void HttpAnswer::complete()
{
    m_state = State::Complete;
    m_pending.clear();
}

bool HttpAnswer::fail(Failure why)
{
    m_state = State::Failed;
    m_failure = why;
    m_pending.clear();
    // After a failure body() is empty, so no partial body is kept.
    m_body.clear();
    return false;
}
