#pragma once

#include <QChar>

// The control characters readers frame their data with, as characters of a read's text
// (each byte of a read is one character) and, for the framing, as bytes.
namespace ctl {
constexpr QChar NUL = u'\x00';
constexpr QChar SOH = u'\x01';
constexpr QChar STX = u'\x02';
constexpr QChar ETX = u'\x03';
constexpr QChar LF = u'\x0a';
constexpr QChar CR = u'\x0d';
constexpr QChar SI = u'\x0f';
constexpr QChar DLE = u'\x10';

// The same as bytes of a read.
constexpr char byteOf(QChar c) { return static_cast<char>(c.unicode()); }
} // namespace ctl
