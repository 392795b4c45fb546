/*
 * Reads the read-length limit from the settings and refuses reads longer than it.
 */
#include "channels/read_limits.h"

#include "channels/read_frame.h"
#include "startup/context.h"
#include "startup/write_log.h"

int maxReadBytes(const Context &ctx)
{
    bool ok = false;
    const int value = ctx.localValue(QStringLiteral("READ_MAX_BYTES")).toInt(&ok);
    // A value that is no number, zero or negative falls back to 4096; for example "0" gives 4096.
    return ok && value > 0 ? value : 4096;
}

bool refuseTooLong(Context &ctx, const ReadBuffer &read, const QString &where)
{
    if (!read.tooLong)
        return false;
    // The line logs the dropped byte count.
    WriteLog(ctx, where + QStringLiteral(": read too long [%1 bytes], not delivered").arg(read.droppedBytes));
    return true;
}
