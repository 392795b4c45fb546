#pragma once

#include "core/ansi_codec.h"

#include <QHash>
#include <QString>

// INI files with the private-profile rules: lines end in CR LF, LF or a CR alone; section
// and key names match without regard to case, values come back trimmed of blanks, without
// one enclosing pair of double or single quotes and cut to 999 bytes, a missing file,
// section or key gives the default. A write replaces the value in place, or appends the key
// after the last key of its section, creating the section and the file as needed; every
// other byte of the file stays as it was. A value is written as it will read back, on one
// line. The file is text in the ANSI code page `ansi`, or UTF-8 when its bytes say so
// (ini_encoding.h); a write keeps it so.
QString GetINI(const QString &file, const QString &section, const QString &key,
               const QString &defaultValue, const AnsiCodec &ansi);

// False when the file could not be written (a full disk or a crash included: the file then
// keeps every old byte, see saveFile), or exists but could not be read (it is then left
// alone rather than rewritten from nothing). A file without any write permission bit counts
// as read-only, as the read-only attribute does on Windows, even for the superuser. A file
// whose folder takes no new file, or whose owner a new file could not get, is not written;
// `why` then says so (it stays empty for the other failures).
bool WriteINI(const QString &file, const QString &section, const QString &key,
              const QString &value, const AnsiCodec &ansi, QString *why = nullptr);

// Every key of a section, keyed by its upper-cased name (the first occurrence wins).
QHash<QString, QString> readIniSection(const QString &file, const QString &section,
                                       const AnsiCodec &ansi);
