#pragma once

#include <QByteArray>
#include <QString>

// UTF-8 under the ANSI codec's byte rule: a byte that begins no well-formed UTF-8 sequence
// (a stray continuation byte, an overlong form, a surrogate, a sequence cut short) decodes to
// the escaped character U+DC00+b and encodes back to that byte, so every byte string survives
// decode followed by encode unchanged.
QString decodeUtf8Bytes(const QByteArray &bytes);
QByteArray encodeUtf8Text(const QString &text);

// True when the whole of `bytes` is well-formed UTF-8.
bool isWellFormedUtf8(const QByteArray &bytes);
