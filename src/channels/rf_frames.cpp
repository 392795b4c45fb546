/*
 * Cuts card numbers out of RF frames by fixed 1-based positions and control characters. Only the
 * Seoul decoder uses the codec, to render one byte as hex.
 */
#include "channels/rf_frames.h"

#include "channels/rf_read.h"
#include "core/byte_text.h"
#include "core/text_ops.h"

using namespace rfchar;

QString decodeZu(const ReadBuffer &read, const AnsiCodec &)
{
    QString b = text::substring(read.text, 10);
    // Keeps the characters before the last ETX, dropping the ETX and everything after it.
    b = text::left(b, text::findLast(b, kEtx) - 1);
    b = text::remove(b, kNul);
    // The two-digit length field is read as a number. For example, "07" gives n = 7, and seven
    // characters are taken from position 3.
    const qint32 n = text::toInt32(text::number(text::left(b, 2)));
    return text::substring(b, 16, 2) + text::substring(b, 3, n);
}

QString decode03(const ReadBuffer &read, const AnsiCodec &)
{
    return text::remove(read.text, {kStx, kEtx, kNul});
}

QString decodeMini(const ReadBuffer &read, const AnsiCodec &)
{
    return text::remove(read.text, {kStx, kEtx, kNul, QStringLiteral("*")});
}

QString decode0D(const ReadBuffer &read, const AnsiCodec &)
{
    return text::remove(read.text, {kStx, kEtx, kNul, kCr, kLf});
}

QString decodeSeongnam(const ReadBuffer &read, const AnsiCodec &)
{
    QString b = text::substring(read.text, text::find(read.text, kStx) + 2);
    b = text::substring(b, 1, text::find(b, kEtx) - 1);
    return reversePairs(b);
}

QString reversePairs(const QString &s)
{
    const qint32 pairs = text::toInt32(s.size() / 2.0);
    QString reversed;
    for (qint32 i = 1; i <= pairs; ++i)
        reversed += text::substring(text::right(s, 2 * i), 1, 2);
    return reversed;
}

QString decodeJeonju(const ReadBuffer &read, const AnsiCodec &)
{
    if (!read.text.startsWith(kStx))
        return {};
    return text::remove(text::substring(read.text, 19, 15), {kStx, kEtx, kNul, kCr, kLf, kSpace});
}

QString decodeSeoul(const ReadBuffer &read, const AnsiCodec &codec)
{
    return text::remove(text::substring(read.text, 9, 15), kNul) + TextToHex(text::substring(read.text, 24, 1), codec);
}

QString decodeKd(const ReadBuffer &read, const AnsiCodec &)
{
    QString b = read.text;
    // A 21-byte read drops its first four characters, the ETX and the byte just before it. Any
    // other read drops its first three characters and everything from the ETX on.
    if (read.bytes.size() == 21) { // a hex dump of 42 digits
        b = text::substring(text::left(b, text::find(b, kEtx) - 2), 5);
        // In the 21-byte form, NUL becomes a space instead of being removed, so the ID keeps its
        // length.
        return b.replace(kNul, kSpace);
    }
    return text::substring(text::left(b, text::find(b, kEtx) - 1), 4);
}
