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
    }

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
        server.respond = [](const QByteArray &line) {
            return line.contains("/slow") ? Reply{200, "slow", 300} : Reply{200, "fast"};
        };
        WebAnswer inner;
        QList<QByteArray> finished;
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
    // a timer stands for the time passing.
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
        QTimer::singleShot(50, this, [&] { home.clock->ms += advanceMs; });
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/", {20000});
        QCOMPARE(int(a.end), end);
    }

    void cancelEndsTheWait()
    {
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        bool cancel = false;
        QTimer::singleShot(50, this, [&] { cancel = true; });
        const WebAnswer a = sendWebRequest(home.ctx, HttpMethod::Get, server.base() + "/", {20000, &cancel});
        QCOMPARE(a.end, WebAnswer::End::Cancelled);
    }

    void failureWithoutAnswerThrows()
    {
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Close});
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
        const QString file = QUrl::fromLocalFile(QString::fromUtf8(__FILE__)).toString();
        for (const QString &url : {server.base() + "/", refused, QStringLiteral("URL=temp;?r=0"), file}) {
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
