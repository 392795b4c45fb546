#pragma once

#include "channels/delivery_box.h"

#include <QHash>
#include <QString>

// Repeat suppression ([LOCAL] REPEAT_SUPPRESS_MS, off when 0 or absent): a card left on a
// reader fires the same read again and again; the same text from the same reader within the
// window after its last delivery is not delivered again.
class RepeatFilter {
public:
    explicit RepeatFilter(qint64 windowMs = 0) : m_windowMs(windowMs) {}

    // True when `text` from `box` repeats a delivery less than the window before `nowMs` (a
    // monotonic count).
    bool isRepeat(ResultBox box, const QString &text, qint64 nowMs) const;
    // The gate application got `text` from `box` at `nowMs`; a delivery that failed is no
    // reason to hold back the next read of the same card.
    void delivered(ResultBox box, const QString &text, qint64 nowMs);
    qint64 windowMs() const { return m_windowMs; }

private:
    struct Last {
        QString text;
        qint64 atMs = 0;
    };
    qint64 m_windowMs;
    QHash<int, Last> m_last;
};

struct Context;
// The window of [LOCAL] REPEAT_SUPPRESS_MS; 0 (off) when absent, not a number or negative.
qint64 repeatSuppressMs(const Context &ctx);
