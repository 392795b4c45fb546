#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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
