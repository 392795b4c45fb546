/*
 * Sets up a Context for the decode tool. One LogEcho is shared as both dialog and event-log
 * target; without now, the context's own clock stays.
 */
#include "run_context.h"

#include "fixed_clock.h"
#include "log_echo.h"

#include "startup/context.h"

void prepareContext(Context &ctx, const QString &home, qint16 logMode, const std::optional<QDateTime> &now)
{
    ctx.home = home;
    ctx.exeName = QStringLiteral("gatebridge-decode");
    ctx.LogMode = logMode;
    const auto echo = std::make_shared<LogEcho>(logMode);
    ctx.dialogs = echo;
    ctx.eventLog = echo;
    if (now)
        ctx.clock = std::make_shared<FixedClock>(*now);
}
