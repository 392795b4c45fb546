/*
 * Wall-clock time and a monotonic count, with the count's nanoseconds divided down to
 * milliseconds.
 */
#include "core/clock.h"

#include <QDeadlineTimer>

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const
{
    // QDeadlineTimer::current() reads the monotonic clock.
    return QDeadlineTimer::current().deadlineNSecs() / 1000000;
}
