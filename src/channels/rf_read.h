#pragma once

#include "channels/normalizer.h"
#include "channels/read_frame.h"
#include "platform/mifare_key.h"

#include <QString>

struct Context;
class Delivery;
class SerialPort;

// One framed read of the RF reader with what a site rule may use besides it: the settings
// and log, the beep, the reader's port (for answers to the reader), the mobile reader's port
// (serial forwarding), the site normalization and the reader key routine.
struct RfRead {
    Context &ctx;
    const ReadBuffer &frame;
    Delivery &delivery;
    SerialPort &port;
    SerialPort &forwardPort;
    const Normalizer &normalizer;
    MifareKey &mifareKey; // loaded on first use

    // The site normalization of `buffer` with input type "RF" and `rawRead` as its third
    // text; the result replaces the buffer. Without a normalization the read is refused with
    // an error rather than delivered unchecked.
    QString normalize(QString buffer, QString rawRead = {}) const;
};

// Lines around a rule whose buffer is traced only when it holds text (logging mode 9):
// "before buff=[...]" and "after buff=[...]".
void traceBefore(const RfRead &r, const QString &buffer);
void traceAfter(const RfRead &r, const QString &buffer);
// The line of the rules that show the site: its first two characters + ": Before RF buff=[...]"
// (or After).
void traceSiteBuffer(const RfRead &r, const char *when, const QString &buffer);

// A site rule: the result to deliver, empty when nothing is (a rejected read, an answer
// sent to the reader, a forwarded read).
using RfRule = QString (*)(const RfRead &);

// Control characters of the reader frames.
namespace rfchar {
inline const QString kSoh(QChar(1)), kStx(QChar(2)), kEtx(QChar(3)), kLf(QChar(10)), kCr(QChar(13)),
    kSi(QChar(15)), kDle(QChar(16)), kNul(QChar(0)), kSpace(QChar(32));
}
