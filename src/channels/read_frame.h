#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SerialPort;

// How a channel's reads end: the end test, and the number of empty polls after which a read
// whose end never comes is taken as it is.
struct FrameSpec {
    enum class End { Etx, Cr, CrOrEtx, AtLeast };
    End end = End::Etx;
    int limit = 3000;
    int atLeast = 0;          // End::AtLeast: the read is complete at this many bytes
    bool keepHex = false;     // the read keeps the hex dump of its bytes
    bool emptyAtLimit = false; // a read ended by the limit keeps its bytes but no text
};

// The bytes one poll of the port returned, `offsetMs` after the read's first poll.
struct ReadChunk {
    qint64 offsetMs = 0;
    QByteArray bytes;
};

// One read as the framing collects it: every byte in arrival order, the same bytes one
// character per byte, and their hex dump when the frame keeps it.
struct ReadBuffer {
    QByteArray bytes;
    QString text;
    QString hex;
    QList<ReadChunk> chunks = {}; // `bytes` as the polls returned them (kept bytes first)
    bool ended = false;   // the end test was met (not the limit)
    bool tooLong = false; // more than the longest read a reader sends: not to be delivered
};

// Frames a port's bytes into reads. A poll that finds nothing waiting waits about one
// character time for more before it counts as empty, so a frame that arrives in pieces is
// one read and the CPU idles; the read ends the moment its end test is met. Bytes that came
// together with a read's end but begin the next frame (an STX, or a further complete frame)
// are kept for the next read instead of being merged into this one; bytes after the end that
// begin no frame (a check byte, CR LF) stay with the read.
class FrameReader {
public:
    explicit FrameReader(int maxBytes = 4096) : m_maxBytes(maxBytes) {}

    // Reads one frame, starting with the bytes kept from the last read.
    ReadBuffer read(SerialPort &port, const FrameSpec &frame);
    // True while bytes of a next frame wait here; the channel reads again before it returns.
    bool hasPending() const { return !m_pending.isEmpty(); }
    void setMaxBytes(int maxBytes) { m_maxBytes = maxBytes; }

private:
    QByteArray m_pending;
    int m_maxBytes;
};

// Where the first frame in `bytes` ends (the index after its end), -1 while incomplete.
qsizetype frameEnd(const QByteArray &bytes, const FrameSpec &frame);
// Where the bytes after a complete frame that ends at `end` begin the next frame; bytes.size()
// when they start none and stay with the read.
qsizetype nextFrameStart(const QByteArray &bytes, qsizetype end, const FrameSpec &frame);
