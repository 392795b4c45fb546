/*
 * Tests sendWebRequest, which sends one GET or POST and waits for the whole answer while the event
 * loop keeps running. It returns a WebAnswer whose end is Completed, TimedOut or Cancelled, and it
 * throws RuntimeError when the transfer fails. The options give the time limit in ms, an optional
 * cancel flag and an optional cap on body size. A LocalHttpServer plays the server: it records
 * request lines, heads and connections, and can delay, hang up, reset or send raw bytes. Time
 * limits run on the home's fixed clock, which timers move forward.
 */
#include "core/runtime_error.h"
#include "http_server.h"
#include "temp_home.h"
#include "web/web_request.h"

#include <QTcpServer>
#include <QTest>
#include <QTimer>

using Reply = LocalHttpServer::Reply;

class TestWebRequest : public QObject {
    Q_OBJECT
private slots:
    // Any status, 404 and 500 included, completes with its bytes untouched. The query goes out
    // exactly as given, so "%26" is not encoded again.
    void statusAndBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("200") << 200 << QByteArray("<r>\xB0\xA1</r>");
        QTest::newRow("404") << 404 << QByteArray("gone");
        QTest::newRow("500") << 500 << QByteArray();
    }
    void statusAndBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TempHome home;
        LocalHttpServer server;
        server.answerAll({status, body});
        const WebAnswer get = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/a/b.php?x=1&y=%26", {5000});
        const WebAnswer post = sendWebRequest(home.ctx, HttpMethod::Post, server.base() + "/p?q=2", {5000});
        for (const WebAnswer &a : {get, post}) {
            QCOMPARE(a.end, WebAnswer::End::Completed);
            QCOMPARE(a.status, status);
            QCOMPARE(a.body, body);
        }
        QCOMPARE(server.requestLines,
                 (QList<QByteArray>{"GET /a/b.php?x=1&y=%26 HTTP/1.1", "POST /p?q=2 HTTP/1.1"}));
        // Every request carries Host with the server's authority and "Connection: close"; the POST
        // also carries "Content-Length: 0".
        const QByteArray host = "\r\nHost: " + QUrl(server.base()).authority().toLatin1() + "\r\n";
        for (const QByteArray &head : server.requestHeads) {
            QVERIFY2(head.contains(host), head);
            QVERIFY2(head.contains("\r\nConnection: close\r\n"), head);
        }
        QVERIFY2(server.requestHeads.value(1).contains("\r\nContent-Length: 0\r\n"), server.requestHeads.value(1));
    }

    // The answer comes 300 ms late, and the 10 ms timer must fire during the wait, which shows the
    // wait runs other events.
    void otherEventsRunWhileWaiting()
    {
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, "late", 300});
        bool timerRan = false;
        QTimer::singleShot(10, this, [&] { timerRan = true; });
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/slow", {5000});
        QVERIFY(timerRan);
        QCOMPARE(a.body, QByteArray("late"));
    }

    // A second reader's lookup may run inside a waiting one and finish first.
    void secondRequestInsideAWait()
    {
        TempHome home;
        LocalHttpServer server;
        // /slow is answered after 300 ms and anything else at once.
        server.respond = [](const QByteArray &line) {
            return line.contains("/slow") ? Reply{200, "slow", 300} : Reply{200, "fast"};
        };
        WebAnswer inner;
        QList<QByteArray> finished;
        // When /slow arrives, a second request is made from inside the outer wait. It must finish
        // first, and the outer request must still get its own answer.
        connect(&server, &LocalHttpServer::requestArrived, this, [&](const QByteArray &line) {
            if (line.contains("/slow")) {
                inner = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/fast", {5000});
                finished << inner.body;
            }
        });
        const WebAnswer outer = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/slow", {5000});
        finished << outer.body;
        QCOMPARE(finished, (QList<QByteArray>{"fast", "slow"}));
        QCOMPARE(server.requestLines.size(), 2);
    }

    // The limit counts the clock's monotonic time from the send; a fixed clock moved by
    // a timer stands for the time passing. A request without an answer tells the status its
    // address, without the query a read may be in.
    void limit_data()
    {
        QTest::addColumn<qint64>("advanceMs");
        QTest::addColumn<int>("end");
        QTest::newRow("just under the limit") << qint64(19999) << int(WebAnswer::End::Completed);
        QTest::newRow("limit reached") << qint64(20000) << int(WebAnswer::End::TimedOut);
    }
    void limit()
    {
        QFETCH(qint64, advanceMs);
        QFETCH(int, end);
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, "late", 400});
        QStringList told;
        home.ctx.onErrorLine = [&told](const QString &line) { told << line; };
        QTimer::singleShot(50, this, [&] { home.clock->ms += advanceMs; });
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/haksa?id=20231234", {20000});
        QCOMPARE(int(a.end), end);
        QCOMPARE(told, a.end == WebAnswer::End::Completed
                           ? QStringList()
                           : QStringList{"web request: [" + server.base() + "/haksa] no answer within 20 s"});
    }

    void cancelEndsTheWait()
    {
        // The cancel flag's address goes in the options; the wait checks the flag as it spins and
        // ends Cancelled, with no exception.
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        bool cancel = false;
        QTimer::singleShot(50, this, [&] { cancel = true; });
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/", {20000, &cancel});
        QCOMPARE(a.end, WebAnswer::End::Cancelled);
    }

    // Whatever the server does with a request, it sees that request once: nothing is sent
    // again on a new connection, and a transfer that ends early fails even after a status line.
    void oneRequestWhateverTheServerDoes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("code");
        // Announces 100 bytes, so any shorter body is incomplete.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
        // One 5-byte chunk with no closing 0 chunk.
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nT2019\r\n";
        QTest::newRow("hangs up before answering") << int(Reply::Mode::Close) << QByteArray() << 2;
        QTest::newRow("hangs up after the head") << int(Reply::Mode::Raw) << head << 2;
        QTest::newRow("hangs up mid-body") << int(Reply::Mode::Raw) << head + "T2019" << 2;
        QTest::newRow("chunked, cut before the last chunk") << int(Reply::Mode::Raw) << chunked << 2;
        QTest::newRow("chunked, cut inside a chunk") << int(Reply::Mode::Raw) << chunked + "9\r\nT20" << 2;
        QTest::newRow("cut inside the head") << int(Reply::Mode::Raw) << QByteArray("HTTP/1.1 200 OK\r\nConte") << 2;
        QTest::newRow("resets before answering") << int(Reply::Mode::Reset) << QByteArray() << 2;
        QTest::newRow("resets mid-body") << int(Reply::Mode::Reset) << head + "T2019" << 2;
        QTest::newRow("answers no HTTP") << int(Reply::Mode::Raw) << QByteArray("T2019\r\n\r\n") << 399;
    }
    void oneRequestWhateverTheServerDoes()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, raw);
        QFETCH(int, code);
        for (const HttpMethod method : {HttpMethod::Get, HttpMethod::Post}) {
            TempHome home;
            LocalHttpServer server;
            server.answerAll({200, raw, 0, Reply::Mode(mode)});
            try {
                const WebAnswer a = sendWebRequest(home.ctx, method, server.base() + "/q?qr_code=Q1", {20000});
                QFAIL(qPrintable("completed with " + a.body));
            } catch (const RuntimeError &e) {
                QCOMPARE(e.code(), code);
                QVERIFY(!e.description().isEmpty());
            }
            QCOMPARE(server.requestLines.size(), 1);
            QCOMPARE(server.connections, 1);
        }
    }

    // How an answer may end: at its length, at its last chunk, or with the connection.
    void wholeAnswers_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nT2019") << 200
                                << QByteArray("T2019");
        QTest::newRow("bytes after the length are not the answer")
            << QByteArray("HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\nT20xyz") << 200 << QByteArray("T20");
        QTest::newRow("chunked with extension and trailer")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "3;x=1\r\nT20\r\nA\r\n1912345678\r\n0\r\nX-T: 1\r\n\r\n")
            << 200 << QByteArray("T201912345678");
        QTest::newRow("until the server closes") << QByteArray("HTTP/1.0 200 OK\r\n\r\nT2019") << 200
                                                 << QByteArray("T2019");
        QTest::newRow("interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\nF")
            << 404 << QByteArray("F");
        QTest::newRow("no body") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << 204 << QByteArray();
    }
    void wholeAnswers()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, raw, 0, Reply::Mode::Raw});
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/", {20000});
        QCOMPARE(a.status, status);
        QCOMPARE(a.body, body);
        QCOMPARE(server.requestLines.size(), 1);
    }

    // An answer body over the cap fails as soon as it is known to be too large.
    void answerCap_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("fits");
        const QByteArray cap(1024, 'x');
        QTest::newRow("length at the cap") << "HTTP/1.1 200 OK\r\nContent-Length: 1024\r\n\r\n" + cap << true;
        QTest::newRow("announced length over the cap, body never sent")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 314572800\r\n\r\nxx") << false;
        QTest::newRow("until close, at the cap") << "HTTP/1.0 200 OK\r\n\r\n" + cap << true;
        QTest::newRow("until close, one byte over") << "HTTP/1.0 200 OK\r\n\r\n" + cap + "x" << false;
        QTest::newRow("chunks adding up to over the cap")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n400\r\n" + cap + "\r\n1\r\nx\r\n0\r\n\r\n"
            << false;
    }
    void answerCap()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, fits);
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, raw, 0, Reply::Mode::Raw});
        try {
            const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/", {20000, nullptr, 1024});
            QVERIFY(fits);
            QCOMPARE(a.body.size(), 1024);
        } catch (const RuntimeError &e) {
            QVERIFY(!fits);
            QCOMPARE(e.description(), QStringLiteral("Answer larger than 1 KB"));
        }
    }

    // A relative Location is followed on the same server, and a second request line is recorded.
    // 302 and 303 continue as GET, 303 even after a POST, while 307 keeps the POST.
    void redirects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("302 after GET") << 302 << int(HttpMethod::Get) << QByteArray("GET /to?x=1 HTTP/1.1");
        QTest::newRow("303 after POST goes on as GET") << 303 << int(HttpMethod::Post) << QByteArray("GET /to?x=1 HTTP/1.1");
        QTest::newRow("307 keeps the POST") << 307 << int(HttpMethod::Post) << QByteArray("POST /to?x=1 HTTP/1.1");
    }
    void redirects()
    {
        QFETCH(int, status);
        QFETCH(int, method);
        QFETCH(QByteArray, second);
        TempHome home;
        LocalHttpServer server;
        const QByteArray moved = "HTTP/1.1 " + QByteArray::number(status) +
                                 " Moved\r\nLocation: /to?x=1\r\nContent-Length: 0\r\n\r\n";
        server.respond = [&](const QByteArray &line) {
            // Status 0 is unused here; in Raw mode the moved bytes are the whole reply.
            return line.contains("/from") ? Reply{0, moved, 0, Reply::Mode::Raw} : Reply{200, "T1"};
        };
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod(method), server.base() + "/from", {20000});
        QCOMPARE(a.body, QByteArray("T1"));
        QCOMPARE(server.requestLines.value(1), second);
        QCOMPARE(server.requestLines.size(), 2);
    }

    // Four targets: a server that hangs up, text that is no usable URL, a file URL, and a port
    // with no listener. Each must throw with a nonzero code and a description.
    void failureWithoutAnswerThrows()
    {
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Close});
        const QString file = QUrl::fromLocalFile(QString::fromUtf8(__FILE__)).toString();
        QStringList urls{server.base() + "/", QStringLiteral("URL=temp;?r=0"), file};
#ifndef Q_OS_WIN // Wine never tells Qt's socket of a refused connection: the wait would not end
        // Listening and then closing takes a free port that refuses connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        urls << QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
#endif
        for (const QString &url : std::as_const(urls)) {
            try {
                sendWebRequest(home.ctx, HttpMethod::Get, url, {5000});
                QFAIL(qPrintable(url));
            } catch (const RuntimeError &e) {
                QVERIFY(e.code() != 0);
                QVERIFY(!e.description().isEmpty());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestWebRequest)
#include "test_web_request.moc"
