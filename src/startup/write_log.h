#pragma once

#include "startup/context.h"

#include <QString>
#include <QStringList>

namespace LogFlag {
enum : qint16 { File = 0x1, MessageBox = 0x2, EventLog = 0x4, DebugWindow = 0x8, Trace = 9 };
}

// Writes `message` to every target of ctx.LogMode, in the order file, message box,
// debug window (dropped), event log. A target that fails is skipped silently (one notice
// per failure on stderr); the caller never sees an error.
void WriteLog(Context &ctx, const QString &message);

// True when detailed trace lines are wanted (LogMode exactly 9).
inline bool traceOn(const Context &ctx) { return ctx.LogMode == LogFlag::Trace; }

// Writes a detailed trace line: only in logging mode 9.
inline void trace(Context &ctx, const QString &line)
{
    if (traceOn(ctx))
        WriteLog(ctx, line);
}

// The arguments of a command line: separated by blanks, tabs or commas, no quoting, at
// most `maxArgs` of them.
QStringList SplitCommandLine(const QString &commandLine, int maxArgs = 10);

// Reads LogMode and TestMode from the command line, answers "?" with the usage box,
// writes the start line and opens the event log for mode &H4. False after the usage box
// and when the event log is asked for but the system has none.
bool LoggingMain(Context &ctx, const QString &commandLine);

// The daily log file's path for the current date.
QString logFilePath(const Context &ctx);

