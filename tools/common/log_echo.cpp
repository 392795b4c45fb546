/*
 * Echoes WriteLog lines on standard error without their timestamps. LogEcho prints them as they
 * arrive through its message-box or event-log role. echoLogFiles replays the file target
 * afterwards, but only when neither live role already printed them.
 */
#include "log_echo.h"

#include "startup/context.h"
#include "startup/write_log.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// A log line is "[yyyymmdd:hhmmss] : " + message.
void echo(const QString &line)
{
    const QString stampEnd = QStringLiteral("] : ");
    const qsizetype at = line.indexOf(stampEnd);
    const QString message = at < 0 ? line : line.mid(at + stampEnd.size());
    std::fprintf(stderr, "log: %s\n", message.toUtf8().constData());
}

} // namespace

int LogEcho::show(const MessageBoxRequest &request)
{
    echo(request.text);
    return MsgAnswer::Ok;
}

void LogEcho::information(const QString &line)
{
    // With a message-box target too, show has already echoed this line, so the event-log copy is
    // dropped and each line prints once.
    if (!(m_logMode & LogFlag::MessageBox))
        echo(line.trimmed());
}

void echoLogFiles(const Context &ctx)
{
    if (ctx.LogMode & (LogFlag::MessageBox | LogFlag::EventLog))
        return; // already echoed as they came
    const QDir home(ctx.home);
    // QDir::Time lists newest first; Reversed makes the files, and so their lines, come out oldest
    // first.
    for (const QString &name : home.entryList({ctx.exeName + QStringLiteral("_*.log")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile f(home.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            for (const QString &line : ctx.codec.decode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                echo(line);
    }
}
