#pragma once

#include <QString>
#include <memory>

// The system's application event log (syslog on Linux, the Windows event log there).
class EventLog {
public:
    virtual ~EventLog() = default;
    // False when the system has no event log to register with.
    virtual bool open(const QString &source, const QString &fallbackFile) = 0;
    virtual void information(const QString &line) = 0;
};

// The event log of this platform.
std::unique_ptr<EventLog> makeSystemEventLog();
