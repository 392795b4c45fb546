#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

// A real HTTP/1.1 server on 127.0.0.1 (any free port) for tests. It runs on the test's own
// thread, so it only serves while the code under test lets events run. Each request line is
// recorded as received ("GET /a?b=1 HTTP/1.1"); the answer comes from `respond`.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        enum class Mode { Answer, Never, Close };
        int status = 200;
        QByteArray body;
        int delayMs = 0;          // answer this long after the request arrived
        Mode mode = Mode::Answer; // Never: keep the connection open silently; Close: hang up
    };

    LocalHttpServer();

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString base() const;
    // Answers every request with `reply`.
    void answerAll(const Reply &reply);

    std::function<Reply(const QByteArray &requestLine)> respond;
    QList<QByteArray> requestLines;

signals:
    void requestArrived(const QByteArray &requestLine);

private:
    void serve(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const Reply &reply);

    QTcpServer m_server;
};
