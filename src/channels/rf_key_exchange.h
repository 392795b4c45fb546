#pragma once

#include "channels/rf_read.h"

#include <QByteArray>
#include <QString>

// The command frame that hands a card's key to the reader: STX, command A1, length 0C, the
// 12 key bytes, ETX, a check byte (exclusive-or of the bytes before it) and one zero byte.
struct ReaderKeyCommand {
    QString hex;      // the frame with its check byte as hex digit pairs, as the log shows it
    QByteArray bytes; // the 18 bytes written to the reader
};

// The command for `sendText`, the frame up to ETX as hex digit pairs ("02A10C" + the key's
// ANSI bytes + "03"): the check byte appended, then zeros up to 18 bytes. Throws
// RuntimeError::subscriptOutOfRange() when the frame does not fit the 18 bytes.
ReaderKeyCommand readerKeyCommand(const QString &sendText);

// The key dialogue with the reader at vu대학: a return frame (second byte "@") carries the
// user's number and is delivered; a read frame (02 A0) carries the card number and is
// answered with the card's key; any other frame is refused with a beep.
QString vuUniversityRule(const RfRead &r);
