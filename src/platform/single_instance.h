#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>

// One running instance per program home and user. The first instance holds an OS lock on a
// file and listens on an activation socket, both in the user's private runtime folder; a
// later start finds the lock held, asks the running instance to bring its window forward
// and is told to end. The lock goes with the process that holds it, so a crashed instance
// never blocks the next, and no other user can create or hold it.
// The name of the lock and activation socket of the instance for `home`.
QString singleInstanceKey(const QString &home);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Only,    // this process is the only instance; it keeps the lock until it ends
        Running, // another instance runs and has been asked to show itself
        Unsure,  // no lock could be had (see failure()); the start goes on unguarded
    };

    explicit SingleInstance(const QString &home, QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // What kept the lock from being taken, for the log.
    QString failure() const { return m_failure; }
    QString lockPath() const;

    // Called in the running instance when a later start asks it to show itself.
    std::function<void()> onActivate;
    // The answer of the running instance to a question line (platform/instance_request.h).
    std::function<QByteArray(const QByteArray &request)> onRequest;

private:
    QString m_key;
    QString m_dir;
    QString m_failure;
    int m_lockFd = -1;
    QLocalServer m_server;
};
