#pragma once

#include "core/ansi_codec.h"

#include <QByteArray>
#include <QString>

// How the text of an INI file is encoded. The file is ANSI (CP949) text as sites have always
// written it, unless it says otherwise: a UTF-8 byte order mark, or bytes that are
// well-formed UTF-8 with at least one that is not ASCII (what nano, vim and Notepad save).
// CP949 Hangul is practically never well-formed UTF-8 (its trail bytes A1..FE follow lead
// bytes that UTF-8 does not continue with them), so such a file is not taken for UTF-8.
enum class IniEncoding { Ansi, Utf8, Utf8WithMark };

IniEncoding iniEncoding(const QByteArray &content);
// The encoding of the file at `path`; Ansi when it is missing or cannot be read.
IniEncoding iniFileEncoding(const QString &path);
// "ANSI code page", "UTF-8", "UTF-8 with byte order mark": for the log and the self-check.
QString iniEncodingName(IniEncoding encoding);

// The codec that reads and writes a file of these bytes: UTF-8 for a UTF-8 file (so a
// rewritten file stays UTF-8), else `ansi`.
AnsiCodec iniCodec(const QByteArray &content, const AnsiCodec &ansi);
