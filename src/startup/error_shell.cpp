#include "startup/error_shell.h"

#include "core/caught_error.h"
#include "startup/write_log.h"

bool runGuarded(Context &ctx, const QString &where, const std::function<void()> &body, ErrorRecord record)
{
    try {
        body();
        return true;
    } catch (...) {
        const QString description = caughtErrorDescription();
        if (record == ErrorRecord::LastErrorText)
            ctx.LastErrorText = description;
        WriteLog(ctx, where + QStringLiteral(": ") + description);
        return false;
    }
}
