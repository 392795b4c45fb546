/*
 * Provides RfRead's normalization call and the trace helpers the site rules write around their
 * decoding.
 */
#include "channels/rf_read.h"

#include "core/text_ops.h"
#include "startup/context.h"
#include "startup/write_log.h"

QString RfRead::normalize(QString buffer, QString rawRead) const
{
    return normalizeRead(normalizer, buffer, InputType::RfCard, rawRead);
}

void traceBefore(const RfRead &r, const QString &buffer)
{
    if (!buffer.isEmpty())
        trace(r.ctx, QStringLiteral("before buff=[") + buffer + u']');
}

void traceAfter(const RfRead &r, const QString &buffer)
{
    if (!buffer.isEmpty())
        trace(r.ctx, QStringLiteral("after buff=[") + buffer + u']');
}

void traceSiteBuffer(const RfRead &r, const char *when, const QString &buffer)
{
    // Only the first two characters of the site name tag the line, so sites sharing a
    // two-character prefix log alike.
    const QString site = text::left(r.ctx.settings.LIB_NAME, 2);
    trace(r.ctx, site + QStringLiteral(": ") + QLatin1String(when) + QStringLiteral(" RF buff=[") + buffer + u']');
}
