/*
 * Turns reader bytes and text to and from hex and one-character-per-byte form. Bytes of 128 or
 * more use the same escape characters as AnsiCodec, so these forms and the codec agree on a byte.
 * For example, byte 0xB0 becomes U+DCB0, and the hex pair "B0" does too.
 */
#include "core/byte_text.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"

QString BytesToText(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // 0x41 stays 'A', while 0x80 to 0xFF land in U+DC80 to U+DCFF, so AnsiCodec::isEscapedByte
        // accepts every one of them.
        out += QChar(u < 0x80 ? char16_t(u) : char16_t(AnsiCodec::kEscapeBase + u));
    }
    return out;
}

QString BytesToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString TextToHex(const QString &text, const AnsiCodec &codec)
{
    return BytesToHex(codec.encode(text));
}

namespace {

uint hexValue(QStringView digits)
{
    uint v = 0;
    for (QChar c : digits) {
        const int d = text::hexDigit(c);
        if (d < 0)
            throw RuntimeError::typeMismatch();
        // At most two digits reach here, so v stays within 0 to 0xFF.
        v = v * 16 + d;
    }
    return v;
}

} // namespace

QString HexToText(const QString &text)
{
    const QString t = text::trim(text);
    QString out;
    // An empty or all-blank text skips the loop and gives an empty result.
    for (qsizetype i = 0; i < t.size(); i += 2) {
        const uint code = hexValue(QStringView(t).mid(i, 2));
        out += QChar(char16_t(code < 0x80 ? code : AnsiCodec::kEscapeBase + code));
    }
    return out;
}

QString TrimLeadingZeros(const QString &text)
{
    // "0070" gives "70".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u'0')
            return text.mid(i);
    return text;
}
