#pragma once

#include <QDate>
#include <QString>

struct Context;
struct ReadRecord;

// Recorded reader traffic for support cases ([LOCAL] CAPTURE_DIR; off when not set): every
// read the service handles is added to the capture of its day, gatebridge_YYYYMMDD.capture,
// in the captures' format (docs/captures.md): the channel, the site, the time, the bytes each
// poll returned with their time after the first poll, and what the gate application received.
// Nothing else goes in: no settings, no connection strings, no database or web answers. A
// new day's file removes the oldest captures beyond [LOCAL] CAPTURE_KEEP_FILES (default 14).
// The files are readable by their owner only, created exclusively and never written through
// a link; a folder other users can write is refused (logged once, nothing recorded).
class CaptureWriter {
public:
    explicit CaptureWriter(Context &ctx);

    bool enabled() const { return !m_dir.isEmpty(); }
    void write(const ReadRecord &read);

private:
    void removeOldCaptures() const;

    Context &m_ctx;
    QString m_dir;
    int m_keep;
    bool m_failed = false; // a write failure is logged once until a write succeeds
};

// [LOCAL] CAPTURE_DIR, a relative path taken from the program's home; empty when not set.
QString captureDir(const Context &ctx);
QString captureFileName(const QDate &day);
// The block of one read, from its "read:" line to its last event.
QString captureBlock(const ReadRecord &read);
// The header a new capture file starts with.
QString captureHeader(const QDate &day);
