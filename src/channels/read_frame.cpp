#include "channels/read_frame.h"

#include "core/byte_text.h"
#include "platform/serial_port.h"

namespace {

constexpr char kStx = 2, kEtx = 3, kCr = 13;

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

// True when `bytes` from `from` to its next end byte hold a frame with content: at least one
// byte that is not a control character before that end.
bool completeFrameFollows(const QByteArray &bytes, qsizetype from, FrameSpec::End end)
{
    bool content = false;
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (isEnd(bytes[i], end))
            return content;
        content = content || static_cast<unsigned char>(bytes[i]) >= 0x20;
    }
    return false;
}

} // namespace

qsizetype frameEnd(const QByteArray &bytes, const FrameSpec &frame)
{
    if (frame.end == FrameSpec::End::AtLeast)
        return bytes.size() >= frame.atLeast ? bytes.size() : -1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (isEnd(bytes[i], frame.end))
            return i + 1;
    return -1;
}

qsizetype nextFrameStart(const QByteArray &bytes, qsizetype end, const FrameSpec &frame)
{
    if (frame.end == FrameSpec::End::AtLeast)
        end = frame.atLeast;
    const qsizetype stx = bytes.indexOf(kStx, end);
    if (stx >= 0)
        return stx;
    if (frame.end != FrameSpec::End::AtLeast && completeFrameFollows(bytes, end, frame.end))
        return end;
    return bytes.size();
}

ReadBuffer FrameReader::read(SerialPort &port, const FrameSpec &frame)
{
    ReadBuffer read;
    read.bytes = std::exchange(m_pending, {});
    int emptyPolls = 0;
    qsizetype end = frameEnd(read.bytes, frame);
    while (end < 0) {
        read.bytes += port.input();
        end = frameEnd(read.bytes, frame);
        if (end >= 0 || read.bytes.size() > m_maxBytes)
            break;
        if (port.inBufferCount() != 0)
            continue;
        if (emptyPolls == frame.limit)
            break;
        ++emptyPolls;
        port.waitForInput(port.characterTime());
    }
    read.ended = end >= 0;
    if (read.ended) {
        const qsizetype next = nextFrameStart(read.bytes, end, frame);
        m_pending = read.bytes.mid(next);
        read.bytes.truncate(next);
    }
    read.tooLong = read.bytes.size() > m_maxBytes;
    if (!(frame.emptyAtLimit && !read.ended))
        read.text = BytesToText(read.bytes);
    if (frame.keepHex)
        read.hex = BytesToHex(read.bytes);
    return read;
}
