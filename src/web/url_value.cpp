/*
 * Percent-encodes the characters of read values that could alter a URL, together with escaped
 * reader bytes, and leaves every other character unchanged. urlParameterText leaves a leading
 * "?name=" or "&name=" unencoded.
 */
#include "web/url_value.h"

namespace {

bool changesUrlMeaning(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || u == 0x7F || QStringView(u"#%&+=?").contains(c);
}

// A reader byte of 128 or more, which a read holds as the escaped character U+DC00 + byte.
bool isReaderByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

QString percent(int byte)
{
    // Two upper-case hex digits: 0x26 gives "%26" and 0x0A gives "%0A".
    return QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString urlValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (changesUrlMeaning(c))
            out += percent(c.unicode());
        else if (isReaderByte(c))
            out += percent(c.unicode() - 0xDC00);
        else
            out += c;
    }
    return out;
}

QString urlParameterText(const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // "&a=b&c=d" keeps "&a=" and encodes the rest to "b%26c%3Dd".
    const bool named = (text.startsWith(QLatin1Char('?')) || text.startsWith(QLatin1Char('&'))) && eq >= 0;
    if (!named)
        return urlValue(text);
    return text.left(eq + 1) + urlValue(text.mid(eq + 1));
}
