// The code-page converter on iconv (glibc).
#include "core/code_page.h"

#include <cerrno>
#include <iconv.h>

namespace {

// A whole-number name such as "949" becomes "CP949". Any other name passes through unchanged.
QByteArray iconvName(const QString &codePage)
{
    bool numeric = false;
    codePage.toInt(&numeric);
    return (numeric ? QStringLiteral("CP") + codePage : codePage).toLatin1();
}

// Owns one iconv descriptor. A failed iconv_open yields (iconv_t)-1, which ok() tests and the
// destructor skips.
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
    size_t convert(const char *in, size_t len, QByteArray &out)
    {
        // Output goes out in 256-byte batches. E2BIG only means the batch is full, so the loop
        // goes on. Any other error stops it with bytes left over.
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
        // Resets the shift state so the next call on this descriptor starts afresh.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return len;
    }

private:
    iconv_t m_cd;
};

} // namespace

struct CodePage::Converter {
    // UTF-16LE in both directions, so a unit's low byte comes first.
    explicit Converter(const QByteArray &name) : toText("UTF-16LE", name), toAnsi(name, "UTF-16LE") {}
    Iconv toText;
    Iconv toAnsi;
};

CodePage::CodePage(const QString &name) : m_converter(std::make_unique<Converter>(iconvName(name))) {}

CodePage::~CodePage() = default;

bool CodePage::ok() const
{
    return m_converter->toText.ok() && m_converter->toAnsi.ok();
}

QByteArray CodePage::encode(char16_t c)
{
    QByteArray out;
    // The char16_t's two bytes are read as UTF-16LE. Bytes left over mean the code page lacks c.
    if (m_converter->toAnsi.convert(reinterpret_cast<const char *>(&c), 2, out) != 0)
        return {};
    return out;
}

std::optional<char16_t> CodePage::decode(const char *bytes, qsizetype n)
{
    QByteArray utf16;
    // Rejects output of no units or of more than one unit.
    if (m_converter->toText.convert(bytes, size_t(n), utf16) != 0 || utf16.size() != 2)
        return std::nullopt;
    // Bytes 0x00, 0xAC give U+AC00.
    return char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8);
}
