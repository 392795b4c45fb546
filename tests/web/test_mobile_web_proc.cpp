/*
 * Tests the three Mobile_WebProc variants of clsHAKSA_BT, which send newline-separated reader data
 * as a GET query and accept an answer that begins with 'T'. One set of rows checks the query each
 * variant builds: which parameters it sends, how m is turned into a number, how s is cut, and how
 * values are encoded. Other rows check how the answer sets Hak_ALT_PID and status. The rest check
 * logging, failures, the WEB_TIMEOUT_SEC limit on the fixed clock, and the Cancel flag. The
 * variant under test is picked by name through a pointer to member.
 */
#include "core/ansi_codec.h"
#include "http_server.h"
#include "startup/write_log.h"
#include "temp_home.h"
#include "web/cls_haksa_bt.h"

#include <QTest>
#include <QTimer>

using Reply = LocalHttpServer::Reply;
using Proc = bool (clsHAKSA_BT::*)(const QString &, const QString &, const QString &);

namespace {

// Maps a row's name to a variant. Anything other than "vu" or "원광", such as "zo", selects plain
// Mobile_WebProc.
Proc procNamed(const QString &name)
{
    if (name == u"vu")
        return &clsHAKSA_BT::Mobile_WebProc_vu;
    if (name == u"원광")
        return &clsHAKSA_BT::Mobile_WebProc_원광;
    return &clsHAKSA_BT::Mobile_WebProc;
}

QStringList logLines(const TempHome &home)
{
    // Empty parts are skipped, so the trailing CRLF adds no line and an empty log gives an empty
    // list.
    return AnsiCodec().decode(home.read("reader_1205.log")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class TestMobileWebProc : public QObject {
    Q_OBJECT
private slots:
    // The reader data splits at '\n' into g, c, m and s, and r=0 always comes first. Plain
    // Mobile_WebProc sends t=3 with g. The vu variant sends t=1 and drops g. The 원광 variant sends
    // t=1, cuts s to its first 10 characters, and adds p from a non-blank access IP. m is parsed
    // as a number: "0012" gives 12, " 12.50x" gives 12.5, and text that is not a number gives 0.
    // Up to 15 digits are written in full. From 1E15 upward the number takes exponent form with 15
    // significant digits, so 1234567890123456 becomes 1.23456789012346E+15.
    void requestLine_data()
    {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("readData");
        QTest::addColumn<QString>("accIP");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("zo, three fields") << "zo" << "A\nB\n0012" << "" << QByteArray("r=0&t=3&g=A&c=B&m=12");
        QTest::newRow("vu sends no g") << "vu" << "A\nB\n0012" << "" << QByteArray("r=0&t=1&c=B&m=12");
        QTest::newRow("원광, s cut to 10, p") << "원광" << "G\nC\n10\n123456789012345" << "10.1.2.3"
                                             << QByteArray("r=0&t=1&g=G&c=C&m=10&s=1234567890&p=10.1.2.3");
        // With only two fields, m and s are left out, not sent empty.
        QTest::newRow("two fields") << "zo" << "G\nC" << "" << QByteArray("r=0&t=3&g=G&c=C");
        // An address of blanks only is treated as absent.
        QTest::newRow("blank address sends no p") << "zo" << "G\nC" << "   " << QByteArray("r=0&t=3&g=G&c=C");
        QTest::newRow("m as a number") << "zo" << "G\nC\n 12.50x" << "" << QByteArray("r=0&t=3&g=G&c=C&m=12.5");
        QTest::newRow("m not a number") << "zo" << "G\nC\nx1" << "" << QByteArray("r=0&t=3&g=G&c=C&m=0");
        QTest::newRow("m 15 digits") << "zo" << "G\nC\n123456789012345" << ""
                                     << QByteArray("r=0&t=3&g=G&c=C&m=123456789012345");
        QTest::newRow("m from 1E15 in exponent form") << "zo" << "G\nC\n1234567890123456" << ""
                                                      << QByteArray("r=0&t=3&g=G&c=C&m=1.23456789012346E+15");
        QTest::newRow("m 1E15") << "zo" << "G\nC\n1000000000000000" << "" << QByteArray("r=0&t=3&g=G&c=C&m=1E+15");
        // Field values are percent-encoded, so '&', '=', '#', space and '?' cannot change the
        // query.
        QTest::newRow("delimiters in the read") << "zo" << "A&x=1\nB#C\n5\nD E?F" << ""
                                                << QByteArray("r=0&t=3&g=A%26x%3D1&c=B%23C&m=5&s=D%20E%3FF");
    }
    void requestLine()
    {
        QFETCH(QString, proc);
        QFETCH(QString, readData);
        QFETCH(QString, accIP);
        QFETCH(QByteArray, query);
        TempHome home;
        LocalHttpServer server;
        // "T1" starts with 'T', so every variant reports success and the row checks only the
        // request line.
        server.answerAll({200, "T1"});
        clsHAKSA_BT web(home.ctx);
        QVERIFY((web.*procNamed(proc))(server.base() + "/mobile/check.asp", readData, accIP));
        QCOMPARE(server.requestLines, QList<QByteArray>{"GET /mobile/check.asp?" + query + " HTTP/1.1"});
    }

    // Only the first character decides. A 'T' gives the rest, trimmed on the right only, as
    // Hak_ALT_PID; a leading blank is therefore refused. A refused 200 answer empties Hak_ALT_PID,
    // while a 404 leaves it unchanged. A body containing "utf-8" is decoded as UTF-8, and a
    // sequence cut at the end becomes U+FFFD.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("pid");
        QTest::newRow("T and the ID") << 200 << QByteArray("T2019123456") << true << "2019123456";
        QTest::newRow("trailing blanks trimmed") << 200 << QByteArray("T2019123456  ") << true << "2019123456";
        QTest::newRow("leading blank refused") << 200 << QByteArray(" T2019123456") << false << "";
        QTest::newRow("F refused") << 200 << QByteArray("F") << false << "";
        QTest::newRow("empty refused") << 200 << QByteArray() << false << "";
        QTest::newRow("utf-8 answer") << 200 << QByteArray("T\xEA\xB0\x80 utf-8") << true << "가 utf-8";
        QTest::newRow("utf-8 answer cut inside a sequence") << 200 << QByteArray("T2019 utf-8\xF0\x9F\x98") << true
                                                            << "2019 utf-8\uFFFD";
        QTest::newRow("404 keeps the ID") << 404 << QByteArray("T1") << false << "old";
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QString, pid);
        TempHome home;
        LocalHttpServer server;
        server.answerAll({status, body});
        clsHAKSA_BT web(home.ctx);
        // Preset so each row shows whether the ID is replaced, emptied or kept.
        web.Hak_ALT_PID = QStringLiteral("old");
        QCOMPARE(web.Mobile_WebProc_vu(server.base(), QStringLiteral("A\nB"), QString()), accepted);
        QCOMPARE(web.Hak_ALT_PID, pid);
        // status holds the HTTP status as decimal text in every row, refusals and the 404
        // included.
        QCOMPARE(web.status, QString::number(status));
    }

    // In Trace mode the 원광 variant logs the address it was given and then the full URL with the
    // query. The log holds exactly these two lines.
    void traceLines()
    {
        TempHome home;
        LocalHttpServer server;
        home.ctx.LogMode = LogFlag::Trace;
        clsHAKSA_BT web(home.ctx);
        QVERIFY(!web.Mobile_WebProc_원광(server.base(), QStringLiteral("A\nB"), QString()));
        QCOMPARE(logLines(home), (QStringList{
            "[20261205:180127] : Mobile_WebProc_원광 URL=[" + server.base() + "]",
            "[20261205:180127] : Mobile_WebProc_원광 LastURL=[" + server.base() + "?r=0&t=1&g=A&c=B]"}));
    }

    // Failures come back as false with LastErrorText and one error line in any logging mode.
    void failures_data()
    {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("readData");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("sent");
        const int answer = int(Reply::Mode::Answer);
        QTest::newRow("one field, zo") << "zo" << "A" << answer << QByteArray("T1")
                                       << "zo :Mobile_WebProc[mxmldata=] ERR_MSG=[Subscript out of range]" << false;
        QTest::newRow("one field, vu") << "vu" << "A" << answer << QByteArray("T1")
                                       << "Mobile_WebProc_vu[mxmldata=] ERR_MSG=[Subscript out of range]" << false;
        QTest::newRow("m too large for a number") << "zo" << "A\nB\n1e400" << answer << QByteArray("T1")
                                                  << "zo :Mobile_WebProc[mxmldata=] ERR_MSG=[Overflow]" << false;
        // The hang-up text is not fixed across platforms, so its line is left blank and only its
        // ending is checked.
        QTest::newRow("server hangs up") << "zo" << "A\nB" << int(Reply::Mode::Close) << QByteArray() << "" << true;
        QTest::newRow("answer cut short after its status line")
            << "원광" << "A\nB" << int(Reply::Mode::Raw)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nT2019")
            << "Mobile_WebProc_원광[mxmldata=] ERR_MSG=[Connection closed before the answer was complete]" << true;
        QTest::newRow("chunked answer cut before its last chunk")
            << "zo" << "A\nB" << int(Reply::Mode::Raw)
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nT2019\r\n")
            << "zo :Mobile_WebProc[mxmldata=] ERR_MSG=[Connection closed before the answer was complete]" << true;
    }
    void failures()
    {
        QFETCH(QString, proc);
        QFETCH(QString, readData);
        QFETCH(int, mode);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        QFETCH(bool, sent);
        TempHome home;
        // File mode, not Trace, so the single line expected is the error line.
        home.ctx.LogMode = LogFlag::File;
        LocalHttpServer server;
        server.answerAll({200, body, 0, Reply::Mode(mode)});
        clsHAKSA_BT web(home.ctx);
        QVERIFY(!(web.*procNamed(proc))(server.base(), readData, QString()));
        QCOMPARE(server.requestLines.size(), sent ? 1 : 0);
        QVERIFY(web.Hak_ALT_PID.isEmpty());
        QVERIFY(!home.ctx.LastErrorText.isEmpty());
        const QStringList lines = logLines(home);
        QCOMPARE(lines.size(), 1);
        if (!line.isEmpty())
            QCOMPARE(lines[0], "[20261205:180127] : " + line);
        // Every error line ends with LastErrorText in brackets after ERR_MSG=.
        QVERIFY(lines[0].endsWith("] ERR_MSG=[" + home.ctx.LastErrorText + "]"));
    }

    // WEB_TIMEOUT_SEC bounds the wait; time is passed on the fixed clock.
    void timeLimit()
    {
        TempHome home;
        home.ctx.local.insert(QStringLiteral("WEB_TIMEOUT_SEC"), QStringLiteral("5"));
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        QTimer::singleShot(50, this, [&] { home.clock->ms += 5000; });
        clsHAKSA_BT web(home.ctx);
        web.status = QStringLiteral("old");
        QVERIFY(!web.Mobile_WebProc(server.base(), QStringLiteral("A\nB"), QString()));
        QCOMPARE(home.ctx.LastErrorText, QStringLiteral("Server Timeout 5 sec."));
        QCOMPARE(web.status, QStringLiteral("old"));
    }

    // Setting Cancel while the request waits ends it with false, leaves status and Hak_ALT_PID as
    // they were, and writes no log line even in File mode. A cancel is therefore not recorded as
    // an error.
    void cancelEndsAtOnce()
    {
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        clsHAKSA_BT web(home.ctx);
        web.status = QStringLiteral("old");
        web.Hak_ALT_PID = QStringLiteral("old");
        QTimer::singleShot(50, this, [&] { web.Cancel = true; });
        QVERIFY(!web.Mobile_WebProc(server.base(), QStringLiteral("A\nB"), QString()));
        QCOMPARE(web.status, QStringLiteral("old"));
        QCOMPARE(web.Hak_ALT_PID, QStringLiteral("old"));
        QVERIFY(logLines(home).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMobileWebProc)
#include "test_mobile_web_proc.moc"
