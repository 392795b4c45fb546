#pragma once

#include "platform/mifare_key.h"

#include <QByteArray>
#include <QString>

struct Context;

// The parts of vu대학's key dialogue that tools and tests use on their own.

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

// The reader key routine of this installation: GetMifareKey of the library that [LOCAL]
// MIFARE_KEY_LIBRARY names (on Windows S1_MifareKey.dll when the key is absent), else the
// built-in reference key when no library is asked for (Linux without the key). A library that
// is asked for but cannot be loaded, or lacks the routine, is logged once, and the routine
// returned throws RuntimeError 48 (the library and why) for each card: no key is sent.
MifareKey siteMifareKey(Context &ctx);

// The built-in reference: every card's key is the Mifare transport key, the 12 hex digits
// FFFFFFFFFFFF, which a card that was never given a key of its own answers to.
QByteArray referenceMifareKey(const QByteArray &cardNumber);
