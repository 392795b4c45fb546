/*
 * Reads the context's log file through its codec, splits it at CR LF with empty lines dropped, and
 * keeps only what follows the first "] : " of each line, or the whole line if it has none.
 */
#include "log_lines.h"

#include "startup/write_log.h"

#include <QFile>

QStringList logMessages(const Context &ctx)
{
    QFile f(logFilePath(ctx));
    // A log that does not exist yet gives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString prefixEnd = QStringLiteral("] : ");
    QStringList out;
    for (const QString &line : ctx.codec.decode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype text = line.indexOf(prefixEnd);
        out << (text < 0 ? line : line.mid(text + prefixEnd.size()));
    }
    return out;
}
