#include "identify/mobile_stamped_id.h"

#include "core/control_chars.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "identify/time_check.h"
#include "startup/context.h"

namespace {

// The half-width of the window in seconds; a value that reads as no number ends the read.
qint64 windowSeconds(const Settings &settings)
{
    bool ok = false;
    const double seconds = text::trim(settings.MOBILE_CHECK).toDouble(&ok);
    if (!ok)
        throw RuntimeError::typeMismatch();
    return text::toInt32(seconds);
}

} // namespace

Verdict stampedMobileId(Context &ctx, const QString &buffer)
{
    const QString read = text::remove(buffer, {ctl::STX, ctl::ETX, ctl::NUL, QStringLiteral(" ")});
    if (read.size() <= 14)
        return Verdict::id(read);
    if (!stampInWindow(read.left(14), ctx.clock->now(), windowSeconds(ctx.settings), StampWindow::BothSides))
        return Verdict::rejection(QString::fromLatin1(kTimeExceeded));
    return Verdict::id(text::trim(read.mid(14)));
}
