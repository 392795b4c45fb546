#pragma once

#include <QList>
#include <QString>

class AnsiCodec;

// A key line of an INI file as written: its section upper-cased, the key as written, the value trimmed of
// blanks and one enclosing pair of quotes but not cut, so a check can see what the service's
// reading would change.
struct IniLine {
    QString section;
    QString key;
    QString value;
};

QList<IniLine> readIniLines(const QString &path, const AnsiCodec &codec);
