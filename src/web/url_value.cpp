#include "web/url_value.h"

namespace {

bool changesUrlMeaning(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || u == 0x7F || QStringView(u"#%&+=?").contains(c);
}

} // namespace

QString urlValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (changesUrlMeaning(c))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString urlParameterText(const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const bool named = (text.startsWith(QLatin1Char('?')) || text.startsWith(QLatin1Char('&'))) && eq >= 0;
    if (!named)
        return urlValue(text);
    return text.left(eq + 1) + urlValue(text.mid(eq + 1));
}
