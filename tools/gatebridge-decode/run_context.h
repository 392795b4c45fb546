#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

struct Context;

// Makes `ctx` the tool's: its log in `home` (a scratch folder), logging `logMode` echoed on
// standard error, the clock fixed at `now` when given.
void prepareContext(Context &ctx, const QString &home, qint16 logMode, const std::optional<QDateTime> &now);
