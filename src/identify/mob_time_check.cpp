/*
 * Checks a QR timestamp against the PC clock by comparing 14-digit stamp texts, which sort in the
 * same order as the times they write. MobTimeCheck runs the window test under the error guard,
 * logs the outcome and sets the time-check message only on a false that came without an error;
 * intervalSeconds turns the interval text into whole seconds.
 */
#include "identify/mob_time_check.h"

#include "core/runtime_error.h"
#include "core/site_match.h"
#include "core/text_ops.h"
#include "startup/context.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

namespace {

// Sites whose callers pass the whole QR text rather than its stamp.
const SiteMatch kWholeQrSites{{"dida", "dizu"}};

QString nowPlus(const Context &ctx, qint64 seconds)
{
    return ctx.clock->now().addSecs(seconds).toString(QLatin1String(kStampFormat));
}

bool inWindow(Context &ctx, const QString &stamp, const QString &interval, bool pastOnly)
{
    QString s = stamp, t = stamp;
    if (kWholeQrSites.matches(ctx.settings.LIB_NAME)) {
        // The stamp is the 14 characters ending five before the end: for a 30-character text, s
        // keeps the first 25 and t their last 14, characters 12 to 25.
        s = text::left(s, s.size() - 5);
        t = text::right(s, 14);
    }
    trace(ctx, QStringLiteral("MobTimeCheck: InPutStr=[") + s + QStringLiteral("], NowTime=[") + nowPlus(ctx, 0)
                   + QStringLiteral("], IntervalSec=[") + interval + u']');
    if (text::number(interval) <= 0)
        return t >= nowPlus(ctx, 0);
    const qint64 n = intervalSeconds(interval);
    if (pastOnly)
        return t >= nowPlus(ctx, -n);
    return nowPlus(ctx, -n) <= t && t <= nowPlus(ctx, n);
}

} // namespace

qint64 intervalSeconds(const QString &interval)
{
    bool ok = false;
    // " 2.5 " parses as 2.5 and rounds to 3; "30s" does not parse.
    const double seconds = interval.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError::typeMismatch();
    return qRound64(seconds);
}

bool MobTimeCheck(Context &ctx, const QString &stamp, const QString &interval, bool pastOnly)
{
    bool valid = false;
    if (!runGuarded(ctx, QStringLiteral("MobTimeCheck"), [&] { valid = inWindow(ctx, stamp, interval, pastOnly); }))
        return false;
    WriteLog(ctx, valid ? QStringLiteral("MobTimeCheck: true") : QStringLiteral("MobTimeCheck: false"));
    if (!valid)
        ctx.TimeCheckMsg = QStringLiteral("Mobile Time Exceed");
    return valid;
}
