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
// recorded as received ("GET /a?b=1 HTTP/1.1"); the answer comes from `respond`. The
// misbehaving modes of Reply play servers that hang up, cut their answers short or reset.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        // Never: keep the connection open silently; Close: hang up without a word; Raw: write
        // `body` as it is (a whole answer of the test's own making, or a cut-off one) and hang
        // up; Reset: write `body` as it is, then reset the connection instead of closing it.
        enum class Mode { Answer, Never, Close, Raw, Reset };
        int status = 200;
        QByteArray body;
        int delayMs = 0;          // answer this long after the request arrived
        Mode mode = Mode::Answer;
    };

    LocalHttpServer();

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString base() const;
    // Answers every request with `reply`.
    void answerAll(const Reply &reply);

    std::function<Reply(const QByteArray &requestLine)> respond;
    QList<QByteArray> requestLines;
    // The whole head of each request, request line included, as received.
    QList<QByteArray> requestHeads;
    int connections = 0;

signals:
    void requestArrived(const QByteArray &requestLine);

private:
    void serve(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const Reply &reply);

    QTcpServer m_server;
};
