/*
 * Starts and stops a throwaway PostgreSQL server. The constructor runs start(), which finds the
 * newest installed version, hands the temporary folder to the postgres user when run as root, runs
 * initdb, launches the server on a free loopback port and polls it until it accepts connections.
 * Each step stops the chain on failure and leaves its reason in m_error. An empty m_error means
 * the server is up, and the destructor stops it with pg_ctl and then waits or kills.
 */
#include "pg_server.h"

#include <QCollator>
#include <QDir>
#include <QTcpServer>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace {

bool runningAsRoot()
{
    return geteuid() == 0;
}

// The bin folder of the newest PostgreSQL installed the Debian way.
QString postgresBinDir()
{
    // Each version folder's bin is used directly. With no version folders the result is empty, and
    // start() fails.
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric collation puts "9" before "16", so last() is the highest version, not the last in
    // plain text order.
    std::sort(versions.begin(), versions.end(), numeric);
    return versions.isEmpty() ? QString() : root.filePath(versions.last() + QStringLiteral("/bin"));
}

// Under root the folder must be one the server's user can reach, whatever TMPDIR says.
QString serverFolderTemplate()
{
    const QString base = runningAsRoot() ? QStringLiteral("/tmp") : QDir::tempPath();
    return base + QStringLiteral("/gatebridge-pg-XXXXXX");
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    // A port of 0 means the probe could not listen. The port is free again once the probe is
    // destroyed at return.
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

} // namespace

PgServer::PgServer() : m_dir(serverFolderTemplate())
{
    // start() returns false without an error text when no PostgreSQL is found or the folder
    // couldn't be made. The fallback message keeps isRunning() false in those cases too.
    if (!start() && m_error.isEmpty())
        m_error = QStringLiteral("PostgreSQL did not start");
}

PgServer::~PgServer()
{
    // If the server never started, or has already ended, there is nothing to stop.
    if (m_server.state() == QProcess::NotRunning)
        return;
    runAsServerUser(QStringLiteral("pg_ctl"),
                    {QStringLiteral("stop"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                     QStringLiteral("immediate"), QStringLiteral("-w")},
                    10000);
    // pg_ctl's -w already waits for the stop. If the child still has not ended after 5 s, it is
    // killed and waited for once more.
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished(5000);
}

QString PgServer::connection() const
{
    // The empty password works because initdb set trust authentication for every connection.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=postgres;Uid=postgres;Pwd=;")
        .arg(m_port);
}

QStringList PgServer::asServerUser(const QString &program, const QStringList &arguments) const
{
    const QString path = QDir(m_binDir).filePath(program);
    if (!runningAsRoot())
        return QStringList{path} + arguments;
    // runuser runs the program as postgres, and "--" keeps the program's own options from being
    // read as runuser's.
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                       path} + arguments;
}

bool PgServer::runAsServerUser(const QString &program, const QStringList &arguments, int timeoutMs)
{
    const QStringList command = asServerUser(program, arguments);
    QProcess p;
    // Stdout and stderr are merged, so a failure's message carries everything the program printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    // Success needs all three: the program ends within the timeout, ends normally and exits with
    // code 0.
    if (p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    m_error = command.join(u' ') + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
}

bool PgServer::start()
{
    m_binDir = postgresBinDir();
    if (m_binDir.isEmpty() || !m_dir.isValid())
        return false;
    // The order matters: initdb, run as postgres, can only write into the folder once it belongs
    // to postgres, and pg_isready needs a launched server.
    return giveFolderToServerUser() && initCluster() && launch() && waitUntilReady();
}

bool PgServer::giveFolderToServerUser()
{
    if (!runningAsRoot())
        return true;
    const passwd *pw = getpwnam("postgres");
    // Only the temporary folder itself is given to postgres; initdb creates the data folder inside
    // it as that user.
    if (pw && chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) == 0)
        return true;
    m_error = QStringLiteral("no system user postgres to run the server as");
    return false;
}

bool PgServer::initCluster()
{
    // The cluster uses UTF8 encoding, the C locale and trust authentication for superuser
    // postgres. --no-sync skips flushing to disk, which a throwaway cluster does not need.
    return runAsServerUser(QStringLiteral("initdb"),
                           {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QStringLiteral("postgres"),
                            QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                            QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                           60000);
}

// The server runs as this process's child and gets SIGKILL when this process ends in any
// way, a crash included.
bool PgServer::launch()
{
    // setpriv's --pdeathsig KILL gives the server SIGKILL when its parent dies. Under root,
    // setpriv also switches to the postgres user and its groups before running the server.
    m_port = freeLoopbackPort();
    QStringList command = {QStringLiteral("setpriv")};
    if (runningAsRoot())
        command << QStringLiteral("--reuid=postgres") << QStringLiteral("--regid=postgres")
                << QStringLiteral("--init-groups");
    command << QStringLiteral("--pdeathsig") << QStringLiteral("KILL") << QDir(m_binDir).filePath(QStringLiteral("postgres"))
            << QStringLiteral("-D") << dataDir() << QStringLiteral("-p") << QString::number(m_port)
            << QStringLiteral("-k") << m_dir.path() << QStringLiteral("-c") << QStringLiteral("listen_addresses=127.0.0.1")
            << QStringLiteral("-c") << QStringLiteral("fsync=off");
    m_server.setStandardOutputFile(QProcess::nullDevice());
    // The server's stderr goes to server.log in the folder, and the failure messages below point
    // the reader there.
    m_server.setStandardErrorFile(logFile());
    m_server.start(command.first(), command.mid(1));
    // QProcess starts asynchronously, so a failed start is not seen here; waitUntilReady notices
    // it when the process is no longer running.
    return true;
}

bool PgServer::waitUntilReady()
{
    // Up to 300 tries with 50 ms sleeps between them, so it waits at least 15 s before giving up,
    // plus the time pg_isready itself takes.
    for (int i = 0; i < 300; ++i) {
        if (m_server.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("postgres ended at start; see ") + logFile();
            return false;
        }
        QProcess ready;
        ready.start(QDir(m_binDir).filePath(QStringLiteral("pg_isready")),
                    {QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                     QString::number(m_port)});
        // pg_isready exits with 0 only once the server accepts connections. A run that times out
        // or exits otherwise leads to another try.
        if (ready.waitForFinished(5000) && ready.exitCode() == 0)
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("postgres did not become ready; see ") + logFile();
    return false;
}
