/*
 * Reads the two data-source timeouts from the [LOCAL] settings and falls back to odbc::Timeouts'
 * defaults per key.
 */
#include "db/db_timeouts.h"

#include "startup/context.h"

namespace {

int seconds(const Context &ctx, const char *key, int defaultValue)
{
    bool ok = false;
    const int v = ctx.localValue(QString::fromLatin1(key)).toInt(&ok);
    // Text that is not an integer ("abc", "1.5"), as well as 0 or 3601, keeps `defaultValue`.
    return ok && v >= 1 && v <= 3600 ? v : defaultValue;
}

} // namespace

odbc::Timeouts dbTimeouts(const Context &ctx)
{
    const odbc::Timeouts defaults;
    return {seconds(ctx, "DB_LOGIN_TIMEOUT", defaults.loginSeconds),
            seconds(ctx, "DB_QUERY_TIMEOUT", defaults.querySeconds)};
}
