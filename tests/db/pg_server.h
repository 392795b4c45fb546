#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PostgreSQL server for one test program: a cluster made by initdb in a temporary
// folder, listening on a free loopback port with its socket in that folder, stopped
// (immediate mode) when the object goes. Under root the server runs as the system user
// "postgres", since PostgreSQL refuses to run as root. The server dies with the test
// process even when that process crashes, so no server is ever left behind.
class PgServer {
public:
    PgServer();
    ~PgServer();

    bool isRunning() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    // A psqlODBC connection string for the superuser on database "postgres".
    QString connection() const;

private:
    bool start();
    bool giveFolderToServerUser();
    bool initCluster();
    bool launch();
    bool waitUntilReady();
    // Runs a PostgreSQL program of the server's version as the server's user.
    bool runAsServerUser(const QString &program, const QStringList &arguments, int timeoutMs);
    QStringList asServerUser(const QString &program, const QStringList &arguments) const;
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString logFile() const { return m_dir.filePath(QStringLiteral("server.log")); }

    QTemporaryDir m_dir;
    QString m_binDir;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_error;
};
