#include "startup/write_log.h"

#include "core/text_ops.h"
#include "core/event_log.h"
#include "core/version.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

QString formLine(const Context &ctx, const QString &message)
{
    const QDateTime now = ctx.clock->now();
    return QStringLiteral("[") + now.toString(QStringLiteral("yyyyMMdd")) + u':'
           + now.toString(QStringLiteral("HHmmss")) + QStringLiteral("] : ") + message;
}

// The line that marks lines the log file did not take (a full disk, a folder gone).
QString gapLine(const Context &ctx)
{
    return formLine(ctx, QStringLiteral("WriteLog: %1 log lines not written since %2 (%3)")
                             .arg(ctx.droppedLogLines)
                             .arg(ctx.firstDroppedLogLine.toString(QStringLiteral("yyyyMMdd:HHmmss")), ctx.lastLogFailure));
}

// Appends `bytes` whole or not at all: a part written before the disk filled is cut off
// again, so the next line does not continue a cut one.
bool appendWhole(QFile &f, const QByteArray &bytes)
{
    // IDs, SQL texts and URLs are in the log: a new file is readable by its owner only.
    if (!f.open(QIODevice::Append | QIODevice::Unbuffered, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const qint64 end = f.size();
    if (f.write(bytes) == bytes.size())
        return true;
    f.resize(end);
    return false;
}

// A log file that cannot be written must not disturb the gate: the line is dropped, the
// failure reported once on stderr, until the next failure of another kind, and the gap
// marked in the file once it takes lines again.
void appendToFile(Context &ctx, const QString &line)
{
    const QString path = logFilePath(ctx);
    QFile f(path);
    QByteArray bytes = ctx.codec.encode(line) + "\r\n";
    if (ctx.droppedLogLines > 0)
        bytes.prepend(ctx.codec.encode(gapLine(ctx)) + "\r\n");
    if (appendWhole(f, bytes)) {
        ctx.lastLogFailure.clear();
        ctx.droppedLogLines = 0;
        return;
    }
    const QString failure = path + QStringLiteral(": ") + f.errorString();
    if (failure != ctx.lastLogFailure)
        std::fprintf(stderr, "gatebridge: log line dropped, cannot write %s\n", qPrintable(failure));
    ctx.lastLogFailure = failure;
    if (ctx.droppedLogLines++ == 0)
        ctx.firstDroppedLogLine = ctx.clock->now();
}

QString usageText(const Context &ctx)
{
    return QStringList{QStringLiteral("Usage: ") + ctx.exeName + QStringLiteral(" [Logging Mode]"),
                       QString(),
                       QStringLiteral("    [Logging Mode] "),
                       QStringLiteral("     &H1 : LogToFile"),
                       QStringLiteral("     &H2 : LogToMessageBox"),
                       QStringLiteral("     &H4 : LogToAppLog (for NT)"),
                       QStringLiteral("     &H8 : LogToDebugWin (VB IDE)")}
        .join(QStringLiteral("\r\n"));
}

QString startLine(const Context &ctx)
{
    return ctx.exeName + QStringLiteral(" Ver.") + gatebridgeVersion()
           + (ctx.TestMode == 0 ? QStringLiteral(" 프로그램이 시작되었습니다.")
                                : QStringLiteral(" 프로그램이 테스트 모드로 시작되었습니다."));
}

} // namespace

QString logFilePath(const Context &ctx)
{
    return QDir(ctx.home).filePath(ctx.exeName + u'_' + ctx.clock->now().toString(QStringLiteral("MMdd"))
                                   + QStringLiteral(".log"));
}

void WriteLog(Context &ctx, const QString &message)
{
    const qint16 mode = ctx.LogMode;
    if (mode == 0)
        return;
    // Every line break inside the message becomes one blank, so a value cannot start a line
    // of its own that looks like another entry.
    QString msg = QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    msg.replace(u'\r', u' ').replace(u'\n', u' ');
    if (mode & LogFlag::File)
        appendToFile(ctx, formLine(ctx, msg));
    if (mode & LogFlag::MessageBox)
        ctx.dialogs->show({formLine(ctx, msg), Context::appTitle(), MsgStyle::OkOnly});
    // LogFlag::DebugWindow: the line is formed for a debugger window this platform lacks.
    if (mode & LogFlag::EventLog)
        ctx.eventLog->information(QStringLiteral("\r\n") + formLine(ctx, msg));
}

QStringList SplitCommandLine(const QString &commandLine, int maxArgs)
{
    QStringList args;
    bool inside = false;
    for (QChar c : commandLine) {
        if (c == u' ' || c == u'\t' || c == u',') {
            inside = false;
            continue;
        }
        if (!inside) {
            if (args.size() >= maxArgs)
                break;
            args.append(QString());
            inside = true;
        }
        args.last() += c;
    }
    return args;
}

bool LoggingMain(Context &ctx, const QString &commandLine)
{
    const QStringList args = SplitCommandLine(commandLine, 10);
    if (!args.isEmpty()) {
        if (args[0].contains(u'?')) {
            ctx.dialogs->show({usageText(ctx), Context::appTitle(), MsgStyle::OkOnly});
            return false;
        }
        // A mode outside the 16-bit range counts as no number at all: logging stays off
        // rather than switching on flags nobody asked for.
        ctx.LogMode = text::number16(args[0]);
    }
    ctx.TestMode = args.size() > 1 ? text::number16(args[1]) : 0;
    WriteLog(ctx, startLine(ctx));
    if (!(ctx.LogMode & LogFlag::EventLog))
        return true;
    if (!ctx.eventLog->open(ctx.exeName, logFilePath(ctx))) {
        ctx.dialogs->show({QStringLiteral("이 로깅모드 옵션은 NT 시스템 전용입니다."), Context::appTitle(),
                           MsgStyle::OkOnly});
        return false;
    }
    return true;
}
