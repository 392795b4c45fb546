/*
 * Classifies INI bytes as ANSI, UTF-8 or UTF-8 with a byte order mark, and maps that class to a
 * display name or a codec.
 */
#include "startup/ini_encoding.h"

#include "core/utf8_text.h"

#include <QFile>
#include <algorithm>

IniEncoding iniEncoding(const QByteArray &content)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        return IniEncoding::Utf8WithMark;
    // Pure ASCII stays Ansi even though it is valid UTF-8, so a plain file keeps the site's code
    // page when rewritten.
    const bool ascii = std::all_of(content.begin(), content.end(), [](char c) { return quint8(c) < 0x80; });
    return !ascii && isWellFormedUtf8(content) ? IniEncoding::Utf8 : IniEncoding::Ansi;
}

IniEncoding iniFileEncoding(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gets the same answer as a file with no UTF-8 evidence.
    return f.open(QIODevice::ReadOnly) ? iniEncoding(f.readAll()) : IniEncoding::Ansi;
}

QString iniEncodingName(IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Utf8: return QStringLiteral("UTF-8");
    case IniEncoding::Utf8WithMark: return QStringLiteral("UTF-8 with byte order mark");
    case IniEncoding::Ansi: break;
    }
    return QStringLiteral("ANSI code page");
}

AnsiCodec iniCodec(const QByteArray &content, const AnsiCodec &ansi)
{
    // Both UTF-8 forms share one codec, and the INI reader and writer skip or keep the mark
    // themselves.
    return iniEncoding(content) == IniEncoding::Ansi ? ansi : AnsiCodec(QStringLiteral("UTF-8"));
}
