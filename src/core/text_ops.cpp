/*
 * Text helpers that follow the site rules' conventions, as the header sets them out: positions
 * count from 1, a bad position or length throws invalidArgument, and a cut past the end is
 * shortened. number() and numberOrOverflow() both read through leadingNumber(), which strips
 * blanks, reads "&H" hexadecimal or a decimal literal with an optional exponent, and returns an
 * infinity on overflow. The two callers differ only in what they do with that infinity. toInt16
 * and toInt32 round half to even and throw overflow outside their range. number16 turns that throw
 * into a fallback.
 */
#include "core/text_ops.h"

#include "core/runtime_error.h"

#include <cmath>
#include <limits>

namespace text {

QString substring(const QString &s, qsizetype pos, qsizetype len)
{
    // A position is checked before the length is used: substring("abc", 0, 2) throws, while
    // substring("abc", 2, 0) returns an empty text.
    if (pos < 1 || len < 0)
        throw RuntimeError::invalidArgument();
    // A start past the end is no error, so substring("abc", 4, 1) gives "" rather than throwing.
    if (pos > s.size())
        return {};
    // mid() takes a 0-based index and shortens the cut at the end, so substring("abcde", 4, 9)
    // gives "de".
    return s.mid(pos - 1, len);
}

QString substring(const QString &s, qsizetype pos)
{
    if (pos < 1)
        throw RuntimeError::invalidArgument();
    return pos > s.size() ? QString() : s.mid(pos - 1);
}

QString left(const QString &s, qsizetype len)
{
    if (len < 0)
        throw RuntimeError::invalidArgument();
    return s.left(len);
}

QString right(const QString &s, qsizetype len)
{
    if (len < 0)
        throw RuntimeError::invalidArgument();
    return s.right(len);
}

qsizetype find(const QString &s, const QString &what)
{
    // indexOf gives -1 when the text is absent, so adding 1 yields the convention's 0. A match at
    // the start gives 1.
    return s.indexOf(what, 0, Qt::CaseSensitive) + 1;
}

qsizetype findLast(const QString &s, const QString &what)
{
    return s.lastIndexOf(what, -1, Qt::CaseSensitive) + 1;
}

QString remove(QString s, std::initializer_list<QString> what)
{
    // Each text is removed from the result of the previous removal. remove("aabb", {"ab", "ab"})
    // first gives "ab" and then "".
    for (const QString &w : what)
        s.remove(w, Qt::CaseSensitive);
    return s;
}

QString remove(const QString &s, const QString &what)
{
    return remove(s, {what});
}

QString trim(const QString &s)
{
    qsizetype b = 0, e = s.size();
    // Only character 32 is trimmed; tabs and line feeds at the ends stay, unlike
    // QString::trimmed().
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

namespace {

bool isIgnoredBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

QString withoutBlanks(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (!isIgnoredBlank(c))
            out += c;
    return out;
}

// "&H" numbers: up to FFFF they are signed 16-bit, up to FFFFFFFF signed 32-bit.
double hexNumber(const QString &digits)
{
    quint64 v = 0;
    // At most 16 digits are read, so `v` cannot overflow quint64. Reading stops at the first
    // non-hex character: "1FZ" reads as 0x1F.
    for (qsizetype n = 0; n < digits.size() && n < 16 && hexDigit(digits[n]) >= 0; ++n)
        v = v * 16 + hexDigit(digits[n]);
    // The casts reinterpret the bits as signed: "FFFF" gives -1, "8000" gives -32768 and "10000"
    // gives 65536 through the 32-bit branch.
    if (v <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(v));
    if (v <= 0xFFFFFFFFu)
        return static_cast<qint32>(static_cast<quint32>(v));
    return static_cast<double>(v);
}

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

namespace {

// The number `s` begins with as number() reads it; infinite when it is too large for a double.
double leadingNumber(const QString &s)
{
    // Blanks are removed everywhere, not only in front, so " 1 2.5" reads as 12.5.
    const QString t = withoutBlanks(s);
    // The "&H" prefix is matched in any case, so "&h1f" is read as hexadecimal.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return hexNumber(t.mid(2));
    qsizetype i = 0;
    QString lit;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        lit += t[i++];
    qsizetype digits = 0;
    while (i < t.size() && isAsciiDigit(t[i]))
        lit += t[i++], ++digits;
    if (i < t.size() && t[i] == u'.') {
        lit += t[i++];
        while (i < t.size() && isAsciiDigit(t[i]))
            lit += t[i++], ++digits;
    }
    // A sign or point with no digit, such as "+" or ".", is no number and gives 0. No exponent is
    // looked at in that case.
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-'))
            exp += t[j++];
        const qsizetype expStart = j;
        while (j < t.size() && isAsciiDigit(t[j]))
            exp += t[j++];
        // An exponent marker with no digits is dropped, so "3E" reads as 3 and "3E+" reads as 3
        // too.
        if (j > expStart)
            lit += exp;
    }
    bool ok = false;
    const double v = lit.toDouble(&ok);
    return ok || std::isinf(v) ? v : 0;
}

} // namespace

double number(const QString &s)
{
    const double v = leadingNumber(s);
    // A value too large for a double reads as 0 here, as if no number had been found.
    return std::isfinite(v) ? v : 0;
}

double numberOrOverflow(const QString &s)
{
    const double v = leadingNumber(s);
    if (!std::isfinite(v))
        throw RuntimeError::overflow();
    return v;
}

namespace {

template <typename Int> Int roundTo(double value)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    // The range test is written negated so that a NaN, which fails every comparison, also throws
    // overflow.
    if (!(r >= std::numeric_limits<Int>::min() && r <= std::numeric_limits<Int>::max()))
        throw RuntimeError::overflow();
    return static_cast<Int>(r);
}

} // namespace

qint16 toInt16(double value)
{
    return roundTo<qint16>(value);
}

qint32 toInt32(double value)
{
    return roundTo<qint32>(value);
}

qint16 number16(const QString &s, qint16 fallback)
{
    // For example, "40000" rounds outside the 16-bit range, the overflow is caught, and `fallback`
    // is returned.
    try {
        return toInt16(number(s));
    } catch (const RuntimeError &) {
        return fallback;
    }
}

} // namespace text
