// The event log on Windows: the Application log, one information event per line, under the
// program's own source name (docs/windows.md says how an installer registers the source).
#include "platform/system_event_log.h"

#include <windows.h>

namespace {

constexpr DWORD kEventId = 1000;

// The errors of a system whose event log service is missing or not running.
bool noEventLog(DWORD error)
{
    return error == RPC_S_SERVER_UNAVAILABLE || error == RPC_S_UNKNOWN_IF || error == ERROR_CALL_NOT_IMPLEMENTED;
}

class WindowsEventLog : public EventLog {
public:
    ~WindowsEventLog() override
    {
        if (m_source)
            DeregisterEventSource(m_source);
    }
    // Without an event log service the caller tells the user; any other failure to register
    // leaves the log closed and its lines dropped, as the logging mode is no reason to stop.
    bool open(const QString &source, const QString &) override
    {
        m_source = RegisterEventSourceW(nullptr, reinterpret_cast<LPCWSTR>(source.utf16()));
        return m_source || !noEventLog(GetLastError());
    }
    // A line the log refuses (full, no rights) is dropped: logging never stops the service.
    void information(const QString &line) override
    {
        if (!m_source)
            return;
        LPCWSTR strings[] = {reinterpret_cast<LPCWSTR>(line.utf16())};
        ReportEventW(m_source, EVENTLOG_INFORMATION_TYPE, 0, kEventId, nullptr, 1, 0, strings, nullptr);
    }

private:
    HANDLE m_source = nullptr;
};

} // namespace

// The syslog socket path has no meaning here: the Application log is the only one.
std::unique_ptr<EventLog> makeSystemEventLog(const QString &)
{
    return std::make_unique<WindowsEventLog>();
}
