#pragma once

#include "channels/read_frame.h"

#include <QString>

class AnsiCodec;

// The RF readers' frames of the sites whose card number lies at a fixed place: each turns
// one framed read into the ID, by position alone. A cut that needs a terminator the read
// lacks throws RuntimeError::invalidArgument(); the others give a short or empty ID.
using RfDecoder = QString (*)(const ReadBuffer &read, const AnsiCodec &codec);

// zu: a 9-byte header, a two-digit length n, the number (n characters), more fields; the
// ID is the two characters at 16-17 after the header, then the number.
QString decodeZu(const ReadBuffer &read, const AnsiCodec &codec);
// 03, 미니, 0D: the number between STX and ETX (0D: and CR LF), padded with NUL (미니: and "*").
QString decode03(const ReadBuffer &read, const AnsiCodec &codec);
QString decodeMini(const ReadBuffer &read, const AnsiCodec &codec);
QString decode0D(const ReadBuffer &read, const AnsiCodec &codec);
// 성남: after STX and one more byte up to ETX, the number's character pairs in reverse order.
QString decodeSeongnam(const ReadBuffer &read, const AnsiCodec &codec);
// 전주: bytes 19 to 33 of a read that starts with STX, padding dropped; empty otherwise.
QString decodeJeonju(const ReadBuffer &read, const AnsiCodec &codec);
// 서울: bytes 9 to 23 without NUL, then byte 24 as hex.
QString decodeSeoul(const ReadBuffer &read, const AnsiCodec &codec);
// KD: a 21-byte read has 4 header bytes and one byte before ETX; any other, 3 header bytes.
QString decodeKd(const ReadBuffer &read, const AnsiCodec &codec);

// The character pairs of `s` from the last to the first. For an odd length the pairs are
// counted from the end and their number is half the length rounded to even, so the first
// character comes out with its neighbour (ABCDEFG gives FGDEBCAB) or not at all (ABCDEFGHI
// gives HIFGDEBC): the readers that send odd lengths rely on exactly this.
QString reversePairs(const QString &s);
