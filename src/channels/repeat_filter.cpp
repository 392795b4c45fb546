/*
 * Remembers each reader box's last delivered text and its time. A text counts as a repeat only
 * while the window is on.
 */
#include "channels/repeat_filter.h"

#include "startup/context.h"

bool RepeatFilter::isRepeat(ResultBox box, const QString &text, qint64 nowMs) const
{
    const auto last = m_last.constFind(int(box));
    // The comparison is strictly less-than: with a 500 ms window, the same text exactly 500 ms
    // later passes.
    return m_windowMs > 0 && last != m_last.cend() && last->text == text && nowMs - last->atMs < m_windowMs;
}

void RepeatFilter::delivered(ResultBox box, const QString &text, qint64 nowMs)
{
    if (m_windowMs > 0)
        m_last[int(box)] = {text, nowMs};
}

qint64 repeatSuppressMs(const Context &ctx)
{
    bool ok = false;
    const qint64 value = ctx.localValue(QStringLiteral("REPEAT_SUPPRESS_MS")).trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}
