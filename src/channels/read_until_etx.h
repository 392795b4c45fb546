#pragma once

#include <QByteArray>
#include <QString>

class SerialPort;

// One read as a framing loop collects it: every byte in arrival order, and the same bytes
// one character per byte.
struct ReadBuffer {
    QByteArray bytes;
    QString text;
};

// Polls `port` until the bytes hold ETX (3), or until a poll finds nothing waiting after
// `emptyPollLimit` empty polls. An empty poll waits about one character time for more bytes
// instead of spinning, so a frame that arrives in pieces is never split and the CPU idles.
ReadBuffer ReadUntilEtx(SerialPort &port, int emptyPollLimit);
