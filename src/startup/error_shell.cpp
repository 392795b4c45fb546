/*
 * Runs a routine's body under one catch-all handler that turns anything thrown into a recorded
 * description and a logged error line.
 */
#include "startup/error_shell.h"

#include "core/caught_error.h"
#include "startup/write_log.h"

bool runGuarded(Context &ctx, const ErrorLine &line, const std::function<void()> &body, ErrorRecord record,
                QString *failure)
{
    try {
        body();
        return true;
    } catch (...) {
        const QString description = caughtErrorDescription();
        if (record == ErrorRecord::LastErrorText)
            ctx.LastErrorText = description;
        if (failure)
            *failure = description;
        WriteLog(ctx, line.prefix + description + line.suffix);
        // The live-status callback is optional; when set it gets the same line the log got.
        if (ctx.onErrorLine)
            ctx.onErrorLine(line.prefix + description + line.suffix);
        return false;
    }
}
