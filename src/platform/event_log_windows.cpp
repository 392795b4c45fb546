// The event log on Windows: the Application log, the program's name as the source, one
// information event per line.
#include "platform/system_event_log.h"

#include <windows.h>

namespace {

class WindowsEventLog : public EventLog {
public:
    ~WindowsEventLog() override
    {
        if (m_source)
            DeregisterEventSource(m_source);
    }
    bool open(const QString &source, const QString &) override
    {
        m_source = RegisterEventSourceW(nullptr, reinterpret_cast<LPCWSTR>(source.utf16()));
        return m_source != nullptr;
    }
    void information(const QString &line) override
    {
        if (!m_source)
            return;
        LPCWSTR strings[] = {reinterpret_cast<LPCWSTR>(line.utf16())};
        ReportEventW(m_source, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
    }

private:
    HANDLE m_source = nullptr;
};

} // namespace

std::unique_ptr<EventLog> makeSystemEventLog(const QString &)
{
    return std::make_unique<WindowsEventLog>();
}
