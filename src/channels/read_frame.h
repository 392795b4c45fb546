#pragma once

#include "core/read_buffer.h"

#include <QByteArray>

class SerialPort;

// Frames a port's bytes into reads. A poll that finds nothing waiting waits about one
// character time for more before it counts as empty, so a frame that arrives in pieces is
// one read and the CPU idles; the read ends the moment its end test is met. Bytes that came
// together with a read's end and are not its trailer (FrameSpec::Trailer) are kept as the
// start of the next read, which goes on with the bytes that arrive later.
class FrameReader {
public:
    explicit FrameReader(int maxBytes = 4096) : m_maxBytes(maxBytes) {}

    // Reads one frame, starting with the bytes kept from the last read.
    ReadBuffer read(SerialPort &port, const FrameSpec &frame);
    // True while bytes of a next frame wait here; the channel reads again before it returns.
    bool hasPending() const { return !m_pending.isEmpty(); }
    void setMaxBytes(int maxBytes) { m_maxBytes = maxBytes; }

private:
    void skipToEnd(SerialPort &port, const FrameSpec &frame, ReadBuffer &read, int emptyPolls);

    QByteArray m_pending;
    int m_maxBytes;
};

// Where the first frame in `bytes` ends, its end byte looked for from `from` on (the index after its end), -1 while incomplete.
qsizetype frameEnd(const QByteArray &bytes, const FrameSpec &frame, qsizetype from = 0);
// Where the next read begins in `bytes` when its first frame ends at `end`: after the frame's
// trailer; bytes.size() when every byte stays with the read.
qsizetype nextFrameStart(const QByteArray &bytes, qsizetype end, const FrameSpec &frame);
