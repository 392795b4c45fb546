// The mobile ID web check of sites zo, vu and 원광 through the channel, against a real HTTP
// server on loopback: the request the read becomes, the accepted ID, what a refused read
// delivers, and the log lines.
#include "frame_bytes.h"
#include "http_server.h"
#include "startup/write_log.h"
#include "test_mobile_fixture.h"

#include <QTest>

using Reply = LocalHttpServer::Reply;

class TestMobileWebCheck : public QObject {
    Q_OBJECT
private slots:
    void webCheck_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("answer");
        // An empty query means no request is expected at all (see expected below).
        QTest::addColumn<QByteArray>("query");  // of the request, empty: no request
        QTest::addColumn<QString>("result");    // shown and delivered, empty: nothing
        QTest::addColumn<QString>("logLine");   // a line the log holds
        // The LF-separated lines become g, c and m: space and NUL are dropped from "A <NUL>B", and
        // "0012" goes out as 12. A leading T in the answer accepts, and the ID after it comes back
        // without its trailing space.
        QTest::newRow("zo accepted, read cleaned") << "zo" << frameBytes("<STX>A <NUL>B<LF>C<LF>0012<ETX>") << QByteArray("T2019123456 ")
            << QByteArray("r=0&t=3&g=AB&c=C&m=12&p=10.0.0.1") << "2019123456"
            << "comReadMobile_OnComm: zo 웹인증 성공 [2019123456]";
        // "zo대학" follows the zo rule. On "F" the read is refused, and what it delivers is lines
        // two to four joined without LF; the fourth line is also sent as s.
        QTest::newRow("zo refused, five lines") << "zo대학" << frameBytes("<STX>A<LF>B<LF>C<LF>D<LF>E<ETX>") << QByteArray("F")
            << QByteArray("r=0&t=3&g=A&c=B&m=0&s=D&p=10.0.0.1") << "BCD"
            << "comReadMobile_OnComm: zo 웹인증 실패 [A\nB\nC\nD\nE]";
        // vu sends t=1 and no g, and a refused read delivers lines two and three joined.
        QTest::newRow("vu refused, three lines") << "vu" << frameBytes("<STX>A<LF>B<LF>C<ETX>") << QByteArray("F")
            << QByteArray("r=0&t=1&c=B&m=0&p=10.0.0.1") << "BC" << "comReadMobile_OnComm: vu 웹인증 실패 [A\nB\nC]";
        // With two lines the request still goes out, but the refused path then fails with the
        // error line and delivers nothing.
        QTest::newRow("vu refused, two lines: error") << "vu" << frameBytes("<STX>A<LF>B<ETX>") << QByteArray("F")
            << QByteArray("r=0&t=1&c=B&p=10.0.0.1") << "" << "MSCommMobile_OnComm: Subscript out of range";
        QTest::newRow("원광 accepted, its own address") << "원광" << frameBytes("<STX>G<LF>C<ETX>") << QByteArray("T77")
            << QByteArray("r=0&t=1&g=G&c=C&p=10.0.0.2") << "77" << "comReadMobile_OnComm: 원광 웹인증 성공 [77]";
        // vuvu makes no request: the raw read, ETX included, goes to the normalization spy.
        QTest::newRow("vuvu is no web site") << "vuvu" << frameBytes("KH1<ETX>") << QByteArray("T1")
            << QByteArray() << "N:KH1\x03" << "";
    }
    void webCheck()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, query);
        QFETCH(QString, result);
        QFETCH(QString, logLine);
        LocalHttpServer server;
        server.answerAll({200, answer});
        MobileFixture f(site);
        f.ctx.LogMode = LogFlag::File;
        // The leading space and the space in the path are absent from the expected "GET /mobile?"
        // line, so the channel must drop both before requesting.
        f.ctx.settings.URL1 = u' ' + server.base() + QStringLiteral("/mo bile");
        f.ctx.local.insert(QStringLiteral("WEB_CLIENT_IP"), QStringLiteral("10.0.0.1"));
        f.ctx.local.insert(QStringLiteral("WEB_CLIENT_IP_WONKWANG"), QStringLiteral("10.0.0.2"));
        f.read(bytes);
        // At most one request per read is expected, with the query exactly as built from the read.
        const QList<QByteArray> expected = query.isEmpty() ? QList<QByteArray>()
                                                           : QList<QByteArray>{"GET /mobile?" + query + " HTTP/1.1"};
        QCOMPARE(server.requestLines, expected);
        QCOMPARE(f.result(), result);
        if (!logLine.isEmpty())
            QVERIFY2(f.logLines().contains(logLine), qPrintable(f.log()));
    }

    void traceLines_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("lines"); // the channel's own trace lines, in order
        QTest::newRow("zo: after the check") << "zo"
            << QStringList{"zo before buff=[\x02" "A B\nC\x03]", "after buff=[7]"};
        QTest::newRow("vu: before the check") << "vu"
            << QStringList{"before buff=[\x02" "A B\nC\x03]", "after buff=[AB\nC]"};
        QTest::newRow("원광: hex and before the check") << "원광"
            << QStringList{"원광 before buff=[\x02" "A B\nC\x03]", "원광 :Comm[ before Hexbuff=[024120420A4303]",
                           "after buff=[AB\nC]"};
    }
    void traceLines()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, lines);
        LocalHttpServer server;
        server.answerAll({200, "T7"});
        MobileFixture f(site);
        f.ctx.LogMode = LogFlag::Trace;
        f.ctx.settings.URL1 = server.base();
        f.read(frameBytes("<STX>A B<LF>C<ETX>"));
        QStringList own;
        for (const QString &line : f.logLines())
            if (line.contains(QLatin1String("buff=[")))
                own << line;
        QCOMPARE(own, lines);
        // All three sites deliver the ID from the answer "T7".
        QCOMPARE(f.result(), QStringLiteral("7"));
    }
};

QTEST_GUILESS_MAIN(TestMobileWebCheck)
#include "test_mobile_web_check.moc"
