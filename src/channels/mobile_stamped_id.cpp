/*
 * Checks a mobile ID read that carries a 14-character stamp in front. It strips framing, NUL and
 * spaces, compares the stamp with a window from MOBILE_CHECK seconds, and returns the rest or
 * "Mobile Time Exceed".
 */
#include "channels/mobile_stamped_id.h"

#include "core/control_chars.h"
#include "channels/mobile_qr_table.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "startup/context.h"

namespace {

// The half-width of the window in seconds; a value that reads as no number ends the read.
qint64 windowSeconds(const Settings &settings)
{
    bool ok = false;
    const double seconds = text::trim(settings.MOBILE_CHECK).toDouble(&ok);
    // A setting that reads as no number throws a type mismatch, which ends the read.
    if (!ok)
        throw RuntimeError::typeMismatch();
    return text::toInt32(seconds);
}

} // namespace

QString stampedMobileId(Context &ctx, const QString &buffer)
{
    const QString read = text::remove(buffer, {ctl::STX, ctl::ETX, ctl::NUL, QStringLiteral(" ")});
    // A read of 14 characters or fewer has no stamp and is returned unchanged, without reading the
    // setting.
    if (read.size() <= 14)
        return read;
    const QString stamp = read.left(14);
    const qint64 seconds = windowSeconds(ctx.settings);
    // The stamp is compared as text against stampAt's values for minus and plus the window.
    if (stampAt(ctx, -seconds) > stamp || stamp > stampAt(ctx, seconds))
        return QStringLiteral("Mobile Time Exceed");
    return text::trim(read.mid(14));
}
