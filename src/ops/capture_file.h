#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Recorded reader traffic as test data: a small text file of reads, each with the bytes the
// reader sent (chunk by chunk, as the port handed them over), the site and settings it was
// read under, and what the gate application is to receive. docs/captures.md describes the
// format; tests, the decode tool and the reader simulator replay the same files.

// One read of a capture.
struct CaptureRead {
    int line = 0;                                // where its block starts in the file
    QString rule;                                // the rule it shows, in words
    QString channel;                             // "barcode", "mobile", "rf" (the header's by default)
    QString site;                                // LIB_NAME
    QList<QPair<QString, QString>> settings;     // KEY=VALUE in order, any setting or [LOCAL] key
    QString now;                                 // yyyymmddhhnnss the clock is fixed at; empty: any
    int logMode = 0;                             // the logging mode of the replay
    bool normalizerSpy = false;                  // site normalization by the stand-in "N:" + input
    QList<QByteArray> chunks;                    // one per poll of the port
    QList<qint64> chunkOffsetsMs;                // per chunk: ms after the read's first poll, -1: not recorded
    QList<QPair<QString, QString>> qrTable;      // rows (QR_CODE, PID) of IDCARD_QR in DSN1
    QStringList sql;                             // statements that fill the site database DSN1
    int webStatus = 0;                           // the web service's answer; 0: no service
    QByteArray webBody;
    QStringList webRequests;                     // request targets expected, "/path?query"
    QStringList events;                          // "result: T", "typed: T", "copydata: N T", "forward: HEX",
                                                 // "output: HEX", "beep", in the order they happen
    bool deliversNothing = false;                // says outright that it has no events
    QStringList calls;                           // normalization calls expected, "TYPE INPUT"
    QStringList logLines;                        // lines the log holds afterwards
};

struct Capture {
    QList<QPair<QString, QString>> header; // metadata before the first read: source, device, date ...
    QList<CaptureRead> reads;
    QString headerValue(const QString &key) const;
};

// Parses a capture; `error` is set ("line N: ...") and the reads so far returned when the
// text does not follow the format.
Capture parseCapture(const QString &text, QString &error);
Capture readCaptureFile(const QString &path, QString &error);

// The bytes of a chunk written as tokens, blanks between them optional: two hex digits a
// byte, a control byte by name (<STX>), or printable ASCII between double quotes ("12ab").
// Empty with `ok` false for a token that is none of them.
QByteArray parseChunk(const QString &text, bool *ok = nullptr);
// The reverse of parseChunk: control bytes by name, runs of printable ASCII quoted, other
// bytes in hex.
QString chunkNotation(const QByteArray &bytes);
// An expected text with control characters by name (<STX>, <CR>, <LF> ...) and \xNN escapes.
QString parseReadableText(const QString &readable);
// The reverse: control characters shown by name, for messages that compare texts.
QString readableText(const QString &text);
