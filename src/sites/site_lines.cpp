/*
 * Builds and writes a site's lines about a read, each as prefix, value and closing bracket.
 */
#include "sites/site_lines.h"

#include "startup/write_log.h"

namespace {

QString line(const char *prefix, const QString &value)
{
    return QString::fromUtf8(prefix) + value + u']';
}

} // namespace

void traceValue(Context &ctx, const char *prefix, const QString &value)
{
    if (prefix && traceOn(ctx))
        WriteLog(ctx, line(prefix, value));
}

void traceIfAny(Context &ctx, const char *prefix, const QString &value)
{
    // This goes through traceValue, so an empty value, a null prefix or trace mode off all write
    // nothing.
    if (!value.isEmpty())
        traceValue(ctx, prefix, value);
}

void logValue(Context &ctx, const char *prefix, const QString &value)
{
    WriteLog(ctx, line(prefix, value));
}
