#pragma once

#include <QString>

struct Context;

// The lines a site writes about a read: `prefix` + value + "]", e.g. "before buff=[...]".
// `traceValue` writes it in logging mode 9 only (a null prefix writes nothing),
// `traceIfAny` only when the value holds text, `logValue` in every logging mode.
void traceValue(Context &ctx, const char *prefix, const QString &value);
void traceIfAny(Context &ctx, const char *prefix, const QString &value);
void logValue(Context &ctx, const char *prefix, const QString &value);
