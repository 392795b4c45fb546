#pragma once

#include "core/ansi_codec.h"

#include <QByteArray>
#include <QString>

// Bytes as the readers send them and the text forms the channels and site rules use.

// One character per byte: ASCII bytes stay themselves, a byte of 128 or more becomes
// the escaped character U+DC00+b, which TextToHex and the ANSI codec turn back into b.
QString BytesToText(const QByteArray &bytes);

// Two upper-case hex digits per byte, no separator: {2, 65, 3} gives "024103".
QString BytesToHex(const QByteArray &bytes);

// The hex form of the text's ANSI bytes: two digits for a single-byte character, four
// (lead byte first) for a double-byte one. "A" gives "41", "가" gives "B0A1".
QString TextToHex(const QString &text, const AnsiCodec &codec);

// Trims the text, then turns each pair of hex digits into the character of that code;
// an odd last digit is read alone. A pair that is not hex throws RuntimeError::typeMismatch().
QString HexToText(const QString &text);

// The text from its first character that is not "0"; all zeros or empty comes back unchanged.
QString TrimLeadingZeros(const QString &text);
