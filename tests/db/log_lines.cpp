/*
 * Reads the log file for the context, decodes it with the context's codec, splits it on CRLF with
 * empty lines dropped, and keeps what follows the first "] : " of each line; a file that can't be
 * opened gives an empty list.
 */
#include "log_lines.h"

#include "startup/write_log.h"

#include <QFile>

QStringList logMessages(const Context &ctx)
{
    QFile f(logFilePath(ctx));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString prefixEnd = QStringLiteral("] : ");
    QStringList out;
    for (const QString &line : ctx.codec.decode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.mid(line.indexOf(prefixEnd) + prefixEnd.size());
    return out;
}
