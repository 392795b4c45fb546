#pragma once

#include "core/clock.h"

// A clock stopped at one moment (the tools' --now); monotonic time still runs, so waits end.
class FixedClock : public SystemClock {
public:
    explicit FixedClock(QDateTime time) : m_time(std::move(time)) {}
    QDateTime now() const override { return m_time; }

private:
    QDateTime m_time;
};
