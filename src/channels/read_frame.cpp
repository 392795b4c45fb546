#include "channels/read_frame.h"

#include "core/byte_text.h"
#include "core/control_chars.h"
#include "platform/serial_port.h"

#include <QElapsedTimer>

namespace {

constexpr char kStx = ctl::byteOf(ctl::STX), kEtx = ctl::byteOf(ctl::ETX), kCr = ctl::byteOf(ctl::CR);

bool isEnd(char byte, FrameSpec::End end)
{
    switch (end) {
    case FrameSpec::End::Etx: return byte == kEtx;
    case FrameSpec::End::Cr: return byte == kCr;
    case FrameSpec::End::CrOrEtx: return byte == kCr || byte == kEtx;
    case FrameSpec::End::AtLeast: return false;
    }
    return false;
}

// A byte that may follow the end as part of the read's trailer.
bool isTrailerControl(char byte)
{
    return static_cast<unsigned char>(byte) < 0x20 && byte != kStx;
}

// After a poll that did not end the read: true when the read polls again (bytes wait, or an
// empty poll waited one character time for more), false once the empty-poll limit is reached.
bool pollAgain(SerialPort &port, int limit, int &emptyPolls)
{
    if (port.inBufferCount() != 0)
        return true;
    if (emptyPolls == limit)
        return false;
    ++emptyPolls;
    port.waitForInput(port.characterTime());
    return true;
}

// Cuts the chunks to the read's bytes once the bytes of a next frame were split off.
void keepChunksOf(ReadBuffer &read)
{
    qsizetype left = read.bytes.size();
    QList<ReadChunk> kept;
    for (ReadChunk &chunk : read.chunks) {
        if (left == 0)
            break;
        chunk.bytes.truncate(left);
        left -= chunk.bytes.size();
        kept.append(std::move(chunk));
    }
    read.chunks = std::move(kept);
}

} // namespace

qsizetype frameEnd(const QByteArray &bytes, const FrameSpec &frame, qsizetype from)
{
    if (frame.end == FrameSpec::End::AtLeast)
        return bytes.size() >= frame.atLeast ? bytes.size() : -1;
    for (qsizetype i = from; i < bytes.size(); ++i)
        if (isEnd(bytes[i], frame.end))
            return i + 1;
    return -1;
}

qsizetype nextFrameStart(const QByteArray &bytes, qsizetype end, const FrameSpec &frame)
{
    if (frame.end == FrameSpec::End::AtLeast)
        end = frame.atLeast;
    if (frame.trailer == FrameSpec::Trailer::UntilStx) {
        const qsizetype stx = bytes.indexOf(kStx, end);
        return stx >= 0 ? stx : bytes.size();
    }
    while (end < bytes.size() && isTrailerControl(bytes[end]))
        ++end;
    return end;
}

ReadBuffer FrameReader::read(SerialPort &port, const FrameSpec &frame)
{
    ReadBuffer read;
    read.bytes = std::exchange(m_pending, {});
    if (!read.bytes.isEmpty())
        read.chunks.append({0, read.bytes});
    QElapsedTimer sinceStart;
    sinceStart.start();
    int emptyPolls = 0;
    qsizetype end = frameEnd(read.bytes, frame);
    while (end < 0) {
        const QByteArray poll = port.input();
        if (!poll.isEmpty())
            read.chunks.append({sinceStart.elapsed(), poll});
        const qsizetype scanned = read.bytes.size();
        read.bytes += poll;
        end = frameEnd(read.bytes, frame, scanned);
        if (end >= 0 || read.bytes.size() > m_maxBytes || !pollAgain(port, frame.limit, emptyPolls))
            break;
    }
    read.ended = end >= 0;
    if (read.ended) {
        const qsizetype next = nextFrameStart(read.bytes, end, frame);
        m_pending = read.bytes.mid(next);
        read.bytes.truncate(next);
        keepChunksOf(read);
    }
    read.tooLong = read.bytes.size() > m_maxBytes;
    if (read.tooLong) {
        read.droppedBytes = read.bytes.size();
        if (!read.ended)
            skipToEnd(port, frame, read, emptyPolls);
        return read;
    }
    if (!(frame.emptyAtLimit && !read.ended))
        read.text = BytesToText(read.bytes);
    if (frame.keepHex)
        read.hex = BytesToHex(read.bytes);
    return read;
}

// Reads an overlong read on to its end and drops it, so that its rest never becomes a read
// of its own; what follows its end in the same poll starts the next read as usual.
void FrameReader::skipToEnd(SerialPort &port, const FrameSpec &frame, ReadBuffer &read, int emptyPolls)
{
    if (frame.end == FrameSpec::End::AtLeast)
        return; // such a read is complete at its length: nothing of it is still to come
    for (;;) {
        const QByteArray poll = port.input();
        const qsizetype end = frameEnd(poll, frame);
        if (end >= 0) {
            const qsizetype next = nextFrameStart(poll, end, frame);
            m_pending = poll.mid(next);
            read.droppedBytes += next;
            read.ended = true;
            return;
        }
        read.droppedBytes += poll.size();
        if (!pollAgain(port, frame.limit, emptyPolls))
            return;
    }
}
