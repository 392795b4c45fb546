/*
 * Tests IDO_QR_WEB, which POSTs a QR code to the authorization address in the home's QR_AUTH_URL
 * setting and returns the user code from the XML answer. Each test builds a TempHome and a
 * LocalHttpServer, points the setting at the server, scripts the server's reply, and checks three
 * things: the returned user, the reply text, and LastErrorText. Trace tests also read back
 * reader_1205.log. Time limits are tested twice: on the home's fixed clock, which a timer moves
 * forward, and on a real SystemClock.
 */
#include "core/ansi_codec.h"
#include "http_server.h"
#include "startup/write_log.h"
#include "temp_home.h"
#include "web/mod_web.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using Reply = LocalHttpServer::Reply;

namespace {

// Builds an answer shaped like the server's, with result_code, result_msg and user_code in one
// item. Only the exact lower-case "euc-kr" declaration is encoded with AnsiCodec; every other
// declaration, "UTF-8" included, is encoded as UTF-8. This lets rows check that the body is
// decoded by what it declares.
QByteArray answerXml(const QString &code, const QString &message, const QString &user, const QString &encoding)
{
    // The arguments fill %1 to %4 in order, so the encoding lands in the declaration and code,
    // message and user land in their elements.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<root><item><result_code>%2</result_code>"
                                       "<result_msg>%3</result_msg><user_code>%4</user_code></item></root>")
                            .arg(encoding, code, message, user);
    return encoding == QLatin1String("euc-kr") ? AnsiCodec().encode(xml) : xml.toUtf8();
}

// A home whose QR authorization server is `server`.
void setUp(TempHome &home, const LocalHttpServer &server)
{
    // The trailing slash is not doubled in the request path; traceAndErrorLines expects base +
    // "/mobile/...".
    home.ctx.local.insert(QStringLiteral("QR_AUTH_URL"), server.base() + QLatin1Char('/'));
}

// Shorthand for the authorization mode every test uses except the first.
constexpr QrAuthorization kOffered = QrAuthorization::Offered;

} // namespace

class TestIdoQrWeb : public QObject {
    Q_OBJECT
private slots:
    // A site whose mode is NotOffered gets an empty user and the fixed reply text without any
    // request. LastErrorText keeps its earlier value, which shows this case is not treated as an
    // error.
    void siteWithoutAuthorizationSendsNothing()
    {
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        // A known earlier value, so the check below can prove it is left alone.
        home.ctx.LastErrorText = QStringLiteral("before");
        QString reply;
        QCOMPARE(IDO_QR_WEB(home.ctx, QStringLiteral("QR1"), reply, QrAuthorization::NotOffered), QString());
        QCOMPARE(reply, QStringLiteral("정의되지 않은 기관"));
        QCOMPARE(home.ctx.LastErrorText, QStringLiteral("before"));
        QVERIFY(server.requestLines.isEmpty());
    }

    // The rows cover four kinds of answer: accepted, refused, transport failure and malformed. An
    // accepted answer has result_code "0" and gives the user with an empty reply. A refused code,
    // in either case (E1, e2), gives no user and passes result_msg through as the reply. A bare
    // '&' becomes a full-width ampersand, so the XML still parses and the message reads "R＆D".
    // Non-200 statuses give the status after a fixed text. Unparsable bodies give the parsing
    // error. An element missing from every item gives the error ending in (91).
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("reply");
        QTest::newRow("accepted, cp949") << 200 << answerXml("0", "정상", "2019123456", "euc-kr") << "2019123456" << "";
        QTest::newRow("refused, cp949") << 200 << answerXml("E1", "만료된 QR입니다", "", "euc-kr") << "" << "만료된 QR입니다";
        // A four-byte UTF-8 sequence must survive decoding whole, not as two broken halves.
        QTest::newRow("refused, utf-8") << 200 << answerXml("e2", "사용자 없음 \xF0\x9F\x98\x80", "", "UTF-8") << ""
                                        << QString::fromUtf8("사용자 없음 \xF0\x9F\x98\x80");
        QTest::newRow("unescaped ampersand") << 200 << answerXml("E3", "R&D 센터", "", "utf-8") << "" << "R＆D 센터";
        QTest::newRow("status 404") << 404 << QByteArray("<root/>") << "" << "Server abnormal response !!!-404";
        QTest::newRow("status 500") << 500 << QByteArray() << "" << "Server abnormal response !!!-500";
        QTest::newRow("not xml") << 200 << QByteArray("<html><body>") << "" << "XML parsing Error !!!";
        QTest::newRow("element missing") << 200 << QByteArray("<root><item><result_code>0</result_code></item></root>")
                                         << "" << "Object variable or With block variable not set(91)";
        // Each element is looked up across all items and its first occurrence wins. result_code
        // comes from the second item and user_code from the third, so U7 is returned and the
        // fourth item's U8 is ignored.
        QTest::newRow("elements in a later item") << 200
                                                 << QByteArray("<root><item><x/></item><item><result_code>0</result_code>"
                                                               "<result_msg/></item><item><user_code>U7</user_code></item>"
                                                               "<item><user_code>U8</user_code></item></root>")
                                                 << "U7" << "";
        // The body declares utf-8 and ends on a lone lead byte. It decodes to text ending in a
        // replacement character, and that text then fails as XML.
        QTest::newRow("utf-8 cut inside a sequence decodes, then is no xml")
            << 200 << QByteArray("<?xml encoding=\"utf-8\"?><root>\xEA") << "" << "XML parsing Error !!!";
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, user);
        QFETCH(QString, reply);
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        server.answerAll({status, body});
        // Preset so each row proves the reply is overwritten, even with an empty string on
        // success.
        QString replyText = QStringLiteral("before");
        QCOMPARE(IDO_QR_WEB(home.ctx, QStringLiteral("QR1"), replyText, kOffered), user);
        QCOMPARE(replyText, reply);
        // LastErrorText mirrors the reply in every row, so a success leaves it empty.
        QCOMPARE(home.ctx.LastErrorText, reply);
    }

    // The QR code is sent as it is; only characters that would change the URL are encoded.
    void requestLine_data()
    {
        QTest::addColumn<QString>("qr");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << "20241231235959ABC123"
                               << QByteArray("POST /mobile/MA/api_authorization.php?qr_code=20241231235959ABC123 HTTP/1.1");
        // '&', '=', '#' and the space become %26, %3D, %23 and %20. Without this, the code would
        // be cut at '&' and the rest read as a second parameter.
        QTest::newRow("delimiters") << "A&user=x#y z"
                                    << QByteArray("POST /mobile/MA/api_authorization.php?qr_code=A%26user%3Dx%23y%20z HTTP/1.1");
    }
    void requestLine()
    {
        QFETCH(QString, qr);
        QFETCH(QByteArray, line);
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        // Any accepted answer will do; the row only checks the request line.
        server.answerAll({200, answerXml("0", "", "U1", "utf-8")});
        QString reply;
        QCOMPARE(IDO_QR_WEB(home.ctx, qr, reply, kOffered), QStringLiteral("U1"));
        QCOMPARE(server.requestLines, QList<QByteArray>{line});
    }

    void serverWithoutScheme()
    {
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        // Overwrites the setting that setUp made, leaving host:port only.
        home.ctx.local.insert(QStringLiteral("QR_AUTH_URL"), server.base().mid(int(qstrlen("http://"))));
        server.answerAll({200, answerXml("0", "", "U1", "utf-8")});
        QString reply;
        QCOMPARE(IDO_QR_WEB(home.ctx, QStringLiteral("Q"), reply, kOffered), QStringLiteral("U1"));
    }

    void traceAndErrorLines()
    {
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        home.ctx.LogMode = LogFlag::Trace;
        server.answerAll({200, QByteArray("a&b")});
        QString reply;
        IDO_QR_WEB(home.ctx, QStringLiteral("Q"), reply, kOffered);
        // The second call meets a server that hangs up without answering.
        server.answerAll({200, {}, 0, Reply::Mode::Close});
        IDO_QR_WEB(home.ctx, QStringLiteral("Q"), reply, kOffered);
        // The log is ANSI-encoded with CRLF line ends, so it is decoded before splitting.
        const QStringList lines = AnsiCodec().decode(home.read("reader_1205.log")).split(QStringLiteral("\r\n"));
        const QString url = server.base() + QStringLiteral("/mobile/MA/api_authorization.php?qr_code=Q");
        QCOMPARE(lines.value(0), QStringLiteral("[20261205:180127] : IDO_QR_WEB: ") + url);
        QCOMPARE(lines.value(1), QStringLiteral("[20261205:180127] : IDO_QR_WEB: XML=a&b"));
        QCOMPARE(lines.value(2), QStringLiteral("[20261205:180127] : IDO_QR_WEB: XML parsing Error !!! [a＆b]"));
        QCOMPARE(lines.value(3), QStringLiteral("[20261205:180127] : IDO_QR_WEB: ") + url);
        QCOMPARE(lines.value(4), QStringLiteral("[20261205:180127] : IDO_QR_WEB: ") + reply);
        // Transport failure texts end with their error code in parentheses, as in "Connection
        // closed(2)".
        QVERIFY(reply.endsWith(QLatin1Char(')')));
    }

    // A server that may consume a code sees one POST per authorization, whatever it does;
    // an answer cut short is a failure even when what came looks complete.
    void onePostWhateverTheServerDoes_data()
    {
        // Mode is stored as int because the data column needs a registered type; the test casts it
        // back to Reply::Mode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("why");
        const QByteArray xml = answerXml("0", "", "U1", "UTF-8");
        // The head announces ten bytes more than the XML holds. In the "answer cut short" row the
        // whole XML arrives and would parse, yet the transfer must still count as incomplete.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(xml.size() + 10) + "\r\n\r\n";
        QTest::newRow("hangs up before answering") << int(Reply::Mode::Close) << QByteArray() << "Connection closed(2)";
        QTest::newRow("hangs up after the head") << int(Reply::Mode::Raw) << head
                                                 << "Connection closed before the answer was complete(2)";
        QTest::newRow("answer cut short") << int(Reply::Mode::Raw) << head + xml
                                          << "Connection closed before the answer was complete(2)";
        // A reset has no fixed text across platforms, so only the trailing code is checked.
        QTest::newRow("resets") << int(Reply::Mode::Reset) << QByteArray() << "";
    }
    void onePostWhateverTheServerDoes()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, raw);
        QFETCH(QString, why);
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        server.answerAll({200, raw, 0, Reply::Mode(mode)});
        QString reply;
        QCOMPARE(IDO_QR_WEB(home.ctx, QStringLiteral("Q1"), reply, kOffered), QString());
        QVERIFY(reply.endsWith(QLatin1Char(')')));
        if (!why.isEmpty())
            QCOMPARE(reply, why);
        // Exactly one request line and one connection: a failed transfer is never retried, because
        // the server may already have used the code.
        QCOMPARE(server.requestLines,
                 QList<QByteArray>{"POST /mobile/MA/api_authorization.php?qr_code=Q1 HTTP/1.1"});
        QCOMPARE(server.connections, 1);
    }

    // 20 seconds of monotonic time, here passed on a fixed clock by a timer.
    void limitOnTheClock()
    {
        TempHome home;
        LocalHttpServer server;
        setUp(home, server);
        home.ctx.LogMode = LogFlag::Trace;
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        QTimer::singleShot(50, this, [&] { home.clock->ms += kQrAuthLimitMs; });
        QString reply;
        QCOMPARE(IDO_QR_WEB(home.ctx, QStringLiteral("Q"), reply, kOffered), QString());
        QCOMPARE(reply, QStringLiteral("Server Timeout 20 sec."));
        QCOMPARE(home.ctx.LastErrorText, reply);
        QVERIFY(home.read("reader_1205.log").endsWith("IDO_QR_WEB: TimeOut 20 sec\r\n"));
    }

    // The real limit against a server that never answers.
    void limitMeasured()
    {
        TempHome home;
        home.ctx.clock = std::make_shared<SystemClock>();
        LocalHttpServer server;
        setUp(home, server);
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        QString reply;
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(IDO_QR_WEB(home.ctx, QStringLiteral("Q"), reply, kOffered), QString());
        const qint64 ms = elapsed.elapsed();
        // Prints the measured time, so slow runs can be seen in the test output.
        qInfo("IDO_QR_WEB against a silent server ended after %lld ms", ms);
        QCOMPARE(reply, QStringLiteral("Server Timeout 20 sec."));
        QVERIFY(ms >= kQrAuthLimitMs);
        QVERIFY(ms < kQrAuthLimitMs + 5000);
    }
};

QTEST_GUILESS_MAIN(TestIdoQrWeb)
#include "test_ido_qr_web.moc"
