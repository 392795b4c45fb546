#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <functional>
#include <optional>

class QLocalSocket;

// Questions to the running instance. A peer that connects and leaves without a word (a
// second start) asks the instance to show itself; a peer that sends one line ending in LF
// asks a question and gets `answer(line)` back before the socket closes.
void servePeer(QLocalSocket *peer, const std::function<void()> &activate,
               const std::function<QByteArray(const QByteArray &)> &answer);

// The name of the status socket of the instance for `home`: in the user's private runtime
// folder on POSIX (empty when there is none), a named pipe on Windows.
QString statusSocketName(const QString &home);

// Answers questions about the running instance ("status", "status json", ...) on a thread
// of its own from the answers the program last published, so an answer never waits for the
// UI thread (a database call blocks it for as long as the driver waits). Only the instance
// that holds the single-instance lock starts one: it takes over a socket a crashed instance
// left.
class StatusServer : public QThread {
public:
    explicit StatusServer(QString socketName, QObject *parent = nullptr);
    ~StatusServer() override;

    // The answer to each request line; a request not among them gets "unknown request".
    void publish(const QHash<QByteArray, QByteArray> &answers);

protected:
    void run() override;

private:
    QByteArray answerTo(const QByteArray &request) const;

    QString m_name;
    mutable QMutex m_mutex;
    QHash<QByteArray, QByteArray> m_answers;
};

// Sends `request` (one line, LF added) to the status socket of the instance running on
// `home` and returns what it answers; nothing when no instance runs or no answer comes
// within `waitMs`.
std::optional<QByteArray> askRunningInstance(const QString &home, const QByteArray &request, int waitMs = 10000);
