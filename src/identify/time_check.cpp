/*
 * Decides whether a QR code's stamp lies near the PC's clock. MobTimeCheck runs inWindow under
 * runGuarded; inWindow cuts the stamp out of the text and picks the window; stampInWindow compares
 * fixed-width stamp texts made by stampOf. An exception inside, such as the type mismatch from
 * intervalSeconds, ends the check with an empty verdict.
 */
#include "identify/time_check.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "startup/context.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

namespace {

bool inWindow(Context &ctx, const QString &text, const QString &interval, StampWindow window,
              StampPlace place)
{
    QString s = text, t = text;
    // With BeforeLastFive, s drops the last five characters and t keeps the 14 before them;
    // otherwise both are the whole text.
    if (place == StampPlace::BeforeLastFive) {
        s = text::left(s, s.size() - 5);
        t = text::right(s, 14);
    }
    const QDateTime now = ctx.clock->now();
    trace(ctx, QStringLiteral("MobTimeCheck: InPutStr=[") + s + QStringLiteral("], NowTime=[") +
                   stampOf(now) + QStringLiteral("], IntervalSec=[") + interval + u']');
    // Zero seconds with PastOnly passes any stamp not earlier than now, so the stamp acts as an
    // expiry moment.
    if (text::number(interval) <= 0)
        return stampInWindow(t, now, 0, StampWindow::PastOnly);
    return stampInWindow(t, now, intervalSeconds(interval), window);
}

} // namespace

QString stampOf(const QDateTime &moment)
{
    return moment.toString(QLatin1String(kStampFormat));
}

bool stampInWindow(const QString &stamp, const QDateTime &now, qint64 seconds, StampWindow window)
{
    if (stamp < stampOf(now.addSecs(-seconds)))
        return false;
    return window == StampWindow::PastOnly || stamp <= stampOf(now.addSecs(seconds));
}

qint64 intervalSeconds(const QString &interval)
{
    bool ok = false;
    const double seconds = interval.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError::typeMismatch();
    // qRound64 rounds half away from zero, so "2.5" gives 3.
    return qRound64(seconds);
}

TimeCheck MobTimeCheck(Context &ctx, const QString &text, const QString &interval, StampWindow window,
                       StampPlace place)
{
    bool valid = false;
    if (!runGuarded(ctx, QStringLiteral("MobTimeCheck"),
                    [&] { valid = inWindow(ctx, text, interval, window, place); }))
        return {};
    WriteLog(ctx, valid ? QStringLiteral("MobTimeCheck: true") : QStringLiteral("MobTimeCheck: false"));
    return {valid, valid ? QString() : QString::fromLatin1(kTimeExceeded)};
}
