#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SerialPort;

// How a channel's reads end: the end test, the number of empty polls after which a read
// whose end never comes is taken as it is, and what may follow the end inside the read.
struct FrameSpec {
    enum class End { Etx, Cr, CrOrEtx, AtLeast };
    // Bytes that came with the end in the same poll and stay with the read. Controls: control
    // bytes other than STX (CR LF, a second end byte, NUL); the first other byte starts the
    // next read, so a next frame without STX is never glued to this one. UntilStx: everything
    // up to the next STX, for the rules that read past the end (the last ETX, the read's
    // length).
    enum class Trailer { Controls, UntilStx };
    End end = End::Etx;
    int limit = 3000;
    int atLeast = 0;          // End::AtLeast: the read is complete at this many bytes
    bool keepHex = false;     // the read keeps the hex dump of its bytes
    bool emptyAtLimit = false; // a read ended by the limit keeps its bytes but no text
    Trailer trailer = Trailer::Controls;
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
    // More than the longest read a reader sends: not to be delivered. Such a read is read on
    // to its end and dropped whole; `bytes` keeps only its first bytes, `droppedBytes` counts all.
    bool tooLong = false;
    qsizetype droppedBytes = 0;
};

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
