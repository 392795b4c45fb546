// The event log on Linux: the syslog socket, facility user, one information message per
// line. The socket is checked when the log is opened, so a system without a syslog daemon
// is told apart from one that merely drops lines.
#include "platform/system_event_log.h"

#include <QCoreApplication>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kSystemSocket[] = "/dev/log";
constexpr int kUserInfo = 8 + 6; // LOG_USER | LOG_INFO

class SyslogEventLog : public EventLog {
public:
    explicit SyslogEventLog(QString socketPath) : m_path(std::move(socketPath)) {}
    ~SyslogEventLog() override { disconnect(); }

    bool open(const QString &source, const QString &) override
    {
        m_ident = source;
        return connectSocket();
    }
    void information(const QString &line) override
    {
        const QByteArray message = QStringLiteral("<%1>%2[%3]: %4")
                                       .arg(kUserInfo)
                                       .arg(m_ident)
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(line)
                                       .toUtf8();
        if (!sendMessage(message) && connectSocket()) // the daemon restarted: once more
            sendMessage(message);
    }

private:
    bool connectSocket()
    {
        disconnect();
        const QByteArray path = m_path.toLocal8Bit();
        sockaddr_un address{};
        if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
            return false;
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            return true;
        disconnect();
        return false;
    }
    bool sendMessage(const QByteArray &message) const
    {
        return m_fd >= 0 && ::send(m_fd, message.constData(), message.size(), MSG_NOSIGNAL) == message.size();
    }
    void disconnect()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QString m_path;
    QString m_ident;
    int m_fd = -1;
};

} // namespace

std::unique_ptr<EventLog> makeSystemEventLog(const QString &socketPath)
{
    return std::make_unique<SyslogEventLog>(socketPath.isEmpty() ? QString::fromLatin1(kSystemSocket) : socketPath);
}
