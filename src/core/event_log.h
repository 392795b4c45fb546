#pragma once

#include <QString>

// The system's application event log (syslog on Linux, the Windows event log there). The
// program hands the platform's one to the start-up; without it there is none.
class EventLog {
public:
    virtual ~EventLog() = default;
    // False when the system has no event log to register with.
    virtual bool open(const QString &source, const QString &fallbackFile) = 0;
    virtual void information(const QString &line) = 0;
};

// No event log at all: registering fails, lines are dropped.
class NoEventLog : public EventLog {
public:
    bool open(const QString &, const QString &) override { return false; }
    void information(const QString &) override {}
};
