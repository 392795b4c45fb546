// The code-page converter on Windows: MultiByteToWideChar and WideCharToMultiByte.
//
// Windows' own tables decide here, and they differ from glibc's in places. In CP949 byte
// 0x80 is the character U+0080 on Windows and the user-defined rows (lead bytes 0xC9 and
// 0xFE) are private-use characters from U+E000, while glibc knows none of them: on Windows
// they decode to those characters, on Linux to escaped bytes (U+DC80 for 0x80). Either way
// they encode back to the same bytes, so files keep their bytes; the sites' files were
// written with the Windows table.
#include "core/code_page.h"

#include <windows.h>

namespace {

// "CP949", "cp949" or "949"; "UTF-8" as code page 65001. 0 for a name it does not know.
UINT codePageNumber(const QString &name)
{
    QString number = name.trimmed();
    if (number.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return CP_UTF8;
    if (number.startsWith(QLatin1String("CP"), Qt::CaseInsensitive))
        number = number.mid(2);
    bool ok = false;
    const uint n = number.toUInt(&ok);
    return ok && n > 0 && n <= 0xFFFF ? UINT(n) : 0;
}

// Some code pages take no flags at all (Windows fails the call with ERROR_INVALID_FLAGS);
// the round trip in AnsiCodec still rejects what such a call maps loosely.
int toWide(UINT cp, const char *bytes, int n, wchar_t *out, int room)
{
    const int written = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, n, out, room);
    if (written == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        return MultiByteToWideChar(cp, 0, bytes, n, out, room);
    return written;
}

} // namespace

struct CodePage::Converter {
    UINT number = 0;
};

CodePage::CodePage(const QString &name) : m_converter(std::make_unique<Converter>())
{
    const UINT n = codePageNumber(name);
    if (n && IsValidCodePage(n))
        m_converter->number = n;
}

CodePage::~CodePage() = default;

bool CodePage::ok() const
{
    return m_converter->number != 0;
}

QByteArray CodePage::encode(char16_t c)
{
    const wchar_t in = wchar_t(c);
    char out[8];
    const int n = WideCharToMultiByte(m_converter->number, 0, &in, 1, out, int(sizeof out), nullptr, nullptr);
    if (n <= 0)
        return {};
    // A best-fit or default character stands for another one: the code page lacks `c`.
    wchar_t back[2];
    if (toWide(m_converter->number, out, n, back, 2) != 1 || back[0] != in)
        return {};
    return QByteArray(out, n);
}

std::optional<char16_t> CodePage::decode(const char *bytes, qsizetype n)
{
    wchar_t out[2];
    if (toWide(m_converter->number, bytes, int(n), out, 2) != 1)
        return std::nullopt;
    return char16_t(out[0]);
}
