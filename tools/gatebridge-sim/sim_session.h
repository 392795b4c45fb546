#pragma once

#include "pty_device.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One simulated reader: its device and how it writes (chunk size, pause between writes).
class SimSession {
public:
    SimSession(PtyDevice device, int chunk, int gapMs, QString channel);

    PtyDevice &device() { return m_device; }

    // The frame in the chunk notation of captures, written in chunks; false with `error` set
    // when the notation cannot be read or the device takes no bytes.
    bool sendFrame(const QString &notation, QString &error);
    // Every read of a capture file (of the chosen channel), chunk by chunk.
    bool sendCapture(const QString &path, QString &error);
    // One command line; returns the reply lines ("ok" last, or one "error: ..." line).
    QStringList run(const QString &line, bool &quit);

private:
    bool write(const QList<QByteArray> &pieces, QString &error);
    QList<QByteArray> rechunked(const QByteArray &bytes) const;
    void pause() const;

    PtyDevice m_device;
    int m_chunk;
    int m_gapMs;
    QString m_channel;
};
