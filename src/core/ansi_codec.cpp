// The round-trip rule of the ANSI codec, on top of the system's code-page converter.
#include "core/ansi_codec.h"
#include "core/code_page.h"
#include "core/utf8_text.h"

#include <algorithm>

namespace {

bool namesUtf8(const QString &codePage)
{
    return codePage.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
           || codePage.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0 || codePage == u"65001";
}

QByteArray encodeOne(QChar c, CodePage &cp)
{
    const char16_t u = c.unicode();
    if (AnsiCodec::isEscapedByte(c))
        return QByteArray(1, static_cast<char>(u - AnsiCodec::kEscapeBase));
    if (u < 0x80)
        return QByteArray(1, static_cast<char>(u));
    const QByteArray out = cp.ok() && !c.isSurrogate() ? cp.encode(u) : QByteArray();
    return out.isEmpty() ? QByteArray(1, '?') : out;
}

// One character of the code page at `p` (one byte, or a lead and a trail byte) appended to
// `out`, when those bytes convert to exactly one character that converts back to the same
// bytes; the number of bytes taken, 0 when none qualify. Checking both ways keeps every byte
// string intact, even where the converter swallows a pair it cannot map or maps several
// byte strings onto one character.
qsizetype decodeOne(const char *p, qsizetype avail, CodePage &cp, QString &out)
{
    for (qsizetype n = 1; n <= std::min<qsizetype>(2, avail); ++n) {
        const std::optional<char16_t> u = cp.decode(p, n);
        if (!u)
            continue;
        const QChar c(*u);
        if (!c.isSurrogate() && encodeOne(c, cp) == QByteArray(p, n)) {
            out += c;
            return n;
        }
    }
    return 0;
}

} // namespace

AnsiCodec::AnsiCodec(QString codePage) : m_codePage(std::move(codePage)), m_utf8(namesUtf8(m_codePage))
{
    m_valid = m_utf8 || CodePage(m_codePage).ok();
}

QString AnsiCodec::decode(const QByteArray &bytes) const
{
    if (m_utf8)
        return decodeUtf8Bytes(bytes);
    CodePage cp(m_codePage);
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        qsizetype n = 1;
        if (b < 0x80) {
            out += QChar(char16_t(b));
        } else if (!cp.ok() || (n = decodeOne(bytes.constData() + i, bytes.size() - i, cp, out)) == 0) {
            out += QChar(char16_t(kEscapeBase + b)); // a byte the code page cannot decode
            n = 1;
        }
        i += n;
    }
    return out;
}

QByteArray AnsiCodec::encode(const QString &text) const
{
    if (m_utf8)
        return encodeUtf8Text(text);
    CodePage cp(m_codePage);
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += '?'; // outside the Basic Multilingual Plane: no ANSI code page has it
            ++i;
            continue;
        }
        out += encodeOne(c, cp);
    }
    return out;
}
