/*
 * UTF-8 conversion that keeps every byte. decodeUtf8Bytes walks the bytes with sequenceLength(),
 * which applies Unicode's well-formedness table. It decodes each good sequence and turns each byte
 * that starts none into AnsiCodec's escaped character. encodeUtf8Text reverses that: it writes
 * escaped characters back as their bytes and encodes everything else as UTF-8.
 */
#include "core/utf8_text.h"

#include "core/ansi_codec.h"

namespace {

bool inRange(const QByteArray &b, qsizetype i, int low, int high)
{
    return i < b.size() && quint8(b[i]) >= low && quint8(b[i]) <= high;
}

// The length of the well-formed sequence at `i` (Unicode's table of well-formed byte
// sequences), 0 when none starts there.
qsizetype sequenceLength(const QByteArray &b, qsizetype i)
{
    const int lead = quint8(b[i]);
    if (lead < 0x80)
        return 1;
    // The second byte's range depends on the lead. E0 and F0 need a higher second byte, which
    // rejects overlong forms; ED stops below A0, which rejects surrogates; F4 stops at 8F, which
    // caps code points at U+10FFFF. Leads C0, C1 and F5 to FF keep length 0.
    int length = 0, low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || !inRange(b, i + 1, low, high))
        return 0;
    // Bytes after the second all take the plain continuation range. A sequence cut short at the
    // end fails inRange's size test and yields 0.
    for (qsizetype k = 2; k < length; ++k)
        if (!inRange(b, i + k, 0x80, 0xBF))
            return 0;
    return length;
}

} // namespace

QString decodeUtf8Bytes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = sequenceLength(bytes, i);
        if (n == 0) {
            // Only the lead byte is escaped; decoding resumes at the next byte. So in E2 28 A1, E2
            // is escaped, 28 decodes as "(", and A1 is escaped on the next pass.
            out += QChar(char16_t(AnsiCodec::kEscapeBase + quint8(bytes[i])));
            ++i;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + i, n);
        i += n;
    }
    return out;
}

QByteArray encodeUtf8Text(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Escaped characters are tested first, so they go back to their original single byte
        // instead of being encoded as UTF-8.
        if (AnsiCodec::isEscapedByte(c)) {
            out += char(c.unicode() - AnsiCodec::kEscapeBase);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i, 2).toUtf8();
            ++i;
        } else {
            // A surrogate without its partner has no UTF-8 form and is written as "?".
            out += c.isSurrogate() ? QByteArray("?") : QString(c).toUtf8();
        }
    }
    return out;
}

bool isWellFormedUtf8(const QByteArray &bytes)
{
    // `n` is set by the test before the loop adds it to `i`, so each step skips one whole
    // well-formed sequence.
    for (qsizetype i = 0, n = 0; i < bytes.size(); i += n)
        if ((n = sequenceLength(bytes, i)) == 0)
            return false;
    return true;
}
