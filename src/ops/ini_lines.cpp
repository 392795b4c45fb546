/*
 * Reads an INI file into its key lines, decoding each raw line with the given code page. It keeps
 * the current section upper-cased, skips comment lines, lines without a key and keys before the
 * first section, and strips a single pair of quotes from values.
 */
#include "ops/ini_lines.h"

#include "core/ansi_codec.h"

#include <QFile>

namespace {

QString unquoted(QString value)
{
    value = value.trimmed();
    // Only a matching pair is stripped: "'abc'" becomes abc, while a value that opens with " and
    // closes with ' is kept as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QList<IniLine> readIniLines(const QString &path, const AnsiCodec &codec)
{
    QFile file(path);
    // A file that cannot be opened gives an empty list, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<IniLine> lines;
    QString section;
    // Split on '\n' alone; a trailing '\r' is removed by trimmed().
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = codec.decode(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // No '=' or an empty key (eq <= 0), a ';' comment, or a key before any section header are
        // all skipped.
        if (eq <= 0 || line.startsWith(u';') || section.isEmpty())
            continue;
        lines.append({section, line.left(eq).trimmed(), unquoted(line.mid(eq + 1))});
    }
    return lines;
}
