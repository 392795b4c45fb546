#include "web/response_decoding.h"

#include "web/web_errors.h"

QString byte_to_string(const QByteArray &Data, const AnsiCodec &codec)
{
    QString text;
    int lead = -1;
    for (const char ch : Data) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            text += QChar(b);
        } else if (lead < 0) {
            lead = b;
        } else {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(b)};
            text += codec.decode(QByteArray(pair, 2));
            lead = -1;
        }
    }
    return text;
}

namespace {

// The number of bytes of the sequence that `lead` (0x80 or above) starts: bit 0x20 clear
// gives two, a true four-byte lead (0xF0 to 0xF7) four, any other byte three.
int sequenceLength(unsigned char lead)
{
    if (!(lead & 0x20))
        return 2;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 3;
}

void appendCodePoint(QString &text, char32_t code)
{
    if (code > 0x10FFFF)
        code = 0xFFFD;
    if (code > 0xFFFF)
        text += QString::fromUcs4(&code, 1);
    else
        text += QChar(static_cast<char16_t>(code));
}

} // namespace

QString UTF8_Encode2(const QByteArray &Data)
{
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    QString text;
    qsizetype i = 0;
    while (i < Data.size()) {
        const auto lead = static_cast<unsigned char>(Data[i]);
        if (lead < 0x80) {
            text += QChar(lead);
            ++i;
            continue;
        }
        const int length = sequenceLength(lead);
        if (i + length > Data.size())
            throw RuntimeError::subscriptOutOfRange();
        char32_t code = lead & kLeadMask[length];
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(Data[i + k]) & 0x3F);
        appendCodePoint(text, code);
        i += length;
    }
    return text;
}

QString decodeAnswerBody(const QByteArray &body, const AnsiCodec &codec, QString &text)
{
    text = byte_to_string(body, codec);
    const QString ansi = text;
    if (ansi.contains(QLatin1String("UTF-8"), Qt::CaseInsensitive))
        text = UTF8_Encode2(body);
    return ansi;
}
