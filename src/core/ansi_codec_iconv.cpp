// The ANSI codec on iconv (glibc).
#include "core/ansi_codec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

QByteArray iconvName(const QString &codePage)
{
    bool numeric = false;
    codePage.toInt(&numeric);
    return (numeric ? QStringLiteral("CP") + codePage : codePage).toLatin1();
}

class Iconv {
public:
    Iconv(const QByteArray &to, const QByteArray &from) : m_cd(iconv_open(to.constData(), from.constData())) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in+len) as possible; returns the bytes left unconverted.
    size_t convert(const char *&in, size_t len, QByteArray &out)
    {
        char buf[256];
        while (len > 0) {
            char *dst = buf;
            size_t room = sizeof buf;
            char *src = const_cast<char *>(in);
            const size_t r = iconv(m_cd, &src, &len, &dst, &room);
            out.append(buf, dst - buf);
            in = src;
            if (r == static_cast<size_t>(-1) && errno != E2BIG)
                break;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return len;
    }

private:
    iconv_t m_cd;
};

} // namespace

AnsiCodec::AnsiCodec(QString codePage) : m_codePage(std::move(codePage))
{
    m_valid = Iconv("UTF-16LE", iconvName(m_codePage)).ok();
}

namespace {

QByteArray encodeOne(QChar c, Iconv &cd)
{
    const char16_t u = c.unicode();
    if (AnsiCodec::isEscapedByte(c))
        return QByteArray(1, static_cast<char>(u - AnsiCodec::kEscapeBase));
    if (u < 0x80)
        return QByteArray(1, static_cast<char>(u));
    QByteArray out;
    const char *in = reinterpret_cast<const char *>(&u);
    if (!cd.ok() || c.isSurrogate() || cd.convert(in, 2, out) != 0 || out.isEmpty())
        return QByteArray(1, '?');
    return out;
}

// One character of the code page at `p` (one byte, or a lead and a trail byte) appended to
// `out`, when those bytes convert to exactly one character that converts back to the same
// bytes; the number of bytes taken, 0 when none qualify. Checking both ways keeps every byte
// string intact, even where the converter swallows a pair it cannot map.
qsizetype decodeOne(const char *p, qsizetype avail, Iconv &toText, Iconv &toAnsi, QString &out)
{
    for (qsizetype n = 1; n <= std::min<qsizetype>(2, avail); ++n) {
        QByteArray utf16;
        const char *in = p;
        if (toText.convert(in, n, utf16) != 0 || utf16.size() != 2)
            continue;
        const QChar c(char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8));
        if (!c.isSurrogate() && encodeOne(c, toAnsi) == QByteArray(p, n)) {
            out += c;
            return n;
        }
    }
    return 0;
}

} // namespace

QString AnsiCodec::decode(const QByteArray &bytes) const
{
    Iconv toText("UTF-16LE", iconvName(m_codePage));
    Iconv toAnsi(iconvName(m_codePage), "UTF-16LE");
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        qsizetype n = 1;
        if (b < 0x80) {
            out += QChar(char16_t(b));
        } else if (!toText.ok() || (n = decodeOne(bytes.constData() + i, bytes.size() - i, toText, toAnsi, out)) == 0) {
            out += QChar(char16_t(kEscapeBase + b)); // a byte the code page cannot decode
            n = 1;
        }
        i += n;
    }
    return out;
}

QByteArray AnsiCodec::encode(const QString &text) const
{
    Iconv cd(iconvName(m_codePage), "UTF-16LE");
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += '?'; // outside the Basic Multilingual Plane: no ANSI code page has it
            ++i;
            continue;
        }
        out += encodeOne(c, cd);
    }
    return out;
}
