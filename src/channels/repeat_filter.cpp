#include "channels/repeat_filter.h"

#include "startup/context.h"

bool RepeatFilter::isRepeat(ResultBox box, const QString &text, qint64 nowMs)
{
    if (m_windowMs <= 0)
        return false;
    Last &last = m_last[int(box)];
    if (last.text == text && nowMs - last.atMs < m_windowMs)
        return true;
    last = {text, nowMs};
    return false;
}

qint64 repeatSuppressMs(const Context &ctx)
{
    bool ok = false;
    const qint64 value = ctx.localValue(QStringLiteral("REPEAT_SUPPRESS_MS")).trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}
