#pragma once

#include <QDateTime>

// The time source: wall-clock time for log lines and time windows, and a monotonic
// millisecond count for timeouts, so a wait across midnight or a clock change still ends.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};
