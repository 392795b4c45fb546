// The event log on Linux: syslog, facility user, one information message per line.
#include "platform/event_log.h"

#include <syslog.h>

namespace {

class SyslogEventLog : public EventLog {
public:
    ~SyslogEventLog() override
    {
        if (m_open)
            closelog();
    }
    bool open(const QString &source, const QString &) override
    {
        m_ident = source.toUtf8();
        openlog(m_ident.constData(), LOG_PID, LOG_USER);
        m_open = true;
        return true;
    }
    void information(const QString &line) override { syslog(LOG_INFO, "%s", line.toUtf8().constData()); }

private:
    QByteArray m_ident; // openlog keeps the pointer
    bool m_open = false;
};

} // namespace

std::unique_ptr<EventLog> makeSystemEventLog()
{
    return std::make_unique<SyslogEventLog>();
}
