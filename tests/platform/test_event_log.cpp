// The syslog event log against a real datagram socket standing in for /dev/log, and start-up
// in logging mode &H4 on a system without one.
#include "platform/system_event_log.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A syslog daemon's socket: datagrams read one at a time.
class SyslogSocket {
public:
    explicit SyslogSocket(const QString &path)
    {
        // Zero-filling the address leaves the bytes after the copied path as NUL.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::copy(p.begin(), p.end(), address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        // Whether binding worked is recorded so the test can assert it before logging anything.
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~SyslogSocket() { ::close(m_fd); }
    bool bound() const { return m_bound; }
    QByteArray next() const
    {
        // Waits up to 10 s for one datagram. A timeout or error gives an empty array, so a missing
        // line fails the comparison instead of hanging the test.
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return {};
        char buf[2048];
        // Each recv on a datagram socket takes exactly one datagram, so each call returns one
        // syslog line.
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
        return n > 0 ? QByteArray(buf, n) : QByteArray();
    }

private:
    int m_fd = -1;
    bool m_bound = false;
};

} // namespace

class TestEventLog : public QObject {
    Q_OBJECT
private slots:
    void linesGoToTheSyslogSocket()
    {
        QTemporaryDir dir;
        SyslogSocket daemon(dir.filePath("log"));
        QVERIFY(daemon.bound());
        const auto log = makeSystemEventLog(dir.filePath("log"));
        QVERIFY(log->open(QStringLiteral("reader"), QString()));
        log->information(QStringLiteral("\r\n[20261205:180127] : 한 줄"));
        // 14 is syslog facility user (1) times 8 plus severity informational (6). The tag is the
        // name given to open plus this process id, and the text is passed on unchanged, carriage
        // return and line feed included.
        QCOMPARE(QString::fromUtf8(daemon.next()),
                 QStringLiteral("<14>reader[%1]: \r\n[20261205:180127] : 한 줄").arg(QCoreApplication::applicationPid()));
    }

    void noSyslog_data()
    {
        QTest::addColumn<QString>("socket");
        // The three rows are no file at the path, a regular file, and a socket file that no
        // process has bound any more.
        QTest::newRow("no socket") << "missing";
        QTest::newRow("a plain file") << "file";
        QTest::newRow("nobody listening") << "closed";
    }
    void noSyslog()
    {
        QFETCH(QString, socket);
        QTemporaryDir dir;
        QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
        { SyslogSocket gone(dir.filePath("closed")); } // its socket file stays, with no one at it
        // open must fail in each case instead of sending into nothing.
        QVERIFY(!makeSystemEventLog(dir.filePath(socket))->open(QStringLiteral("reader"), QString()));
    }

    void loggingMainWithoutSyslog()
    {
        TempHome home;
        home.ctx.eventLog = makeSystemEventLog(home.path("no-syslog"));
        // Mode 5 includes the &H4 system log bit, and with no syslog socket LoggingMain returns
        // false.
        QVERIFY(!LoggingMain(home.ctx, QStringLiteral("5")));
        QCOMPARE(home.ctx.LogMode, qint16(5)); // the file still gets its lines
        // Exactly one message box is shown, with only an OK button.
        QCOMPARE(home.dialogs->shown.size(), 1);
        QCOMPARE(home.dialogs->shown.last().text, QStringLiteral("이 로깅모드 옵션은 NT 시스템 전용입니다."));
        QCOMPARE(home.dialogs->shown.last().style, int(MsgStyle::OkOnly));
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "test_event_log.moc"
