// The site rules that ask a web service, against the loopback HTTP server: the request each
// read makes (values from the read percent-encoded), the user ID taken from the answer, and
// what the first argument holds afterwards.
#include "http_server.h"
#include "normalize_fixture.h"

#include <QTest>

using Reply = LocalHttpServer::Reply;

class TestWebRules : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a site, its URL1, the input type and read, the server's answer, the one
    // request expected, the result and the argument afterwards.
    void rules_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("url1");   // {web} stands for the server
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("request"); // empty: none is made
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("after");

        // ok is a success answer carrying PID P1; refused has RESULT_CODE 9.
        const QByteArray ok = "<r><RESULT_CODE>0</RESULT_CODE><PID>P1</PID></r>";
        const QByteArray refused = "<r><RESULT_CODE>9</RESULT_CODE><RESULT_MSG>no</RESULT_MSG></r>";
        // The trimmed code sends its 15 characters after JJ as id and the whole code as qr; both
        // the result and the argument become the ID.
        QTest::newRow("zu대학 QR: its ID part and the whole code")
            << "zu대학" << "{web}/u" << "MOT" << "JJ123456789012345XYZ " + CR << ok
            << QByteArray("GET /u?id=123456789012345&qr=JJ123456789012345XYZ HTTP/1.1") << "123456789012345" << "123456789012345";
        // A card sends the same trimmed value as both parameters, with & and = percent-encoded,
        // while the result keeps them plain.
        QTest::newRow("zu대학 card: encoded") << "zu대학" << "{web}/u" << "BA" << " A&B=1 " << ok
                                             << QByteArray("GET /u?id=A%26B%3D1&qr=A%26B%3D1 HTTP/1.1") << "A&B=1" << "A&B=1";
        // A nonzero RESULT_CODE gives Mobile Deny, which is written to the argument as well.
        QTest::newRow("zu대학 refused") << "zu대학" << "{web}/u" << "RF" << "77" << refused
                                        << QByteArray("GET /u?id=77&qr=77 HTTP/1.1") << "Mobile Deny" << "Mobile Deny";
        QTest::newRow("dado QR") << "dado" << "{web}/ido" << "MOT" << " KW12 " << ok
                                 << QByteArray("GET /ido?id=KW12 HTTP/1.1") << "P1" << "P1";
        // #USER_ID# in URL1 is replaced by the read stripped of STX, ETX and CR, with its blank
        // encoded as %20. The ID comes from USERID in an answer with LOGINCHECK Y, and the
        // argument is left as read.
        QTest::newRow("davi mobile ID") << "davi" << "{web}/d?uid=#USER_ID#" << "MO" << STX + "_CJ7 7" + ETX + CR
                                        << QByteArray("<r><LOGINCHECK>Y</LOGINCHECK><USERID>D7</USERID></r>")
                                        << QByteArray("GET /d?uid=_CJ7%207 HTTP/1.1") << "D7" << STX + "_CJ7 7" + ETX + CR;
        // davi's barcode and card rules send nothing: the barcode loses its framing and line ends,
        // and the card comes back as read.
        QTest::newRow("davi barcode") << "davi" << "{web}/d" << "BA" << STX + "12" + CR + LF + ETX << ok << QByteArray()
                                      << "12" << STX + "12" + CR + LF + ETX;
        QTest::newRow("davi card") << "davi" << "{web}/d" << "RF" << "12" + CR << ok << QByteArray() << "12" + CR << "12" + CR;
        // the service of zaza and rudo puts text before the XML declaration
        const QByteArray zazaOk = "ok\r\n<?xml version=\"1.0\"?><r><RESULT_CODE>0</RESULT_CODE><USER_ID>Z1</USER_ID></r>";
        // The trimmed code follows id= in URL1 and qr carries the clock's time; USER_ID is found
        // despite the text before the XML declaration.
        QTest::newRow("zaza mobile ID with the read's time")
            << "zaza" << "{web}/z?id=" << "MO" << "_SW55" + CR << zazaOk
            << QByteArray("GET /z?id=_SW55&qr=20261205180127 HTTP/1.1") << "Z1" << "_SW55" + CR;
        QTest::newRow("zaza barcode") << "zaza" << "{web}/z?id=" << "BA" << STX + "9" + ETX << zazaOk << QByteArray() << "9"
                                      << STX + "9" + ETX;
        QTest::newRow("rudo as zaza") << "rudo" << "{web}/r?id=" << "MO" << "LONG" << zazaOk
                                      << QByteArray("GET /r?id=LONG&qr=20261205180127 HTTP/1.1") << "Z1" << "LONG";
    }
    void rules()
    {
        QFETCH(QString, site);
        QFETCH(QString, url1);
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, request);
        // Each row gets a fresh server that answers every request with the row's answer, so
        // requestLines holds only this row's requests.
        LocalHttpServer server;
        server.answerAll({200, answer});
        NormalizeFixture f(site);
        f.ctx.settings.URL1 = url1.replace("{web}", server.base());
        // zu대학 and dado send their ID under id; the other sites use qr for the first parameter.
        f.ctx.settings.MOBILE_PARM1 = site == "zu대학" || site == "dado" ? "id" : "qr";
        f.ctx.settings.MOBILE_PARM2 = "qr";
        QTEST(f.normalize(type, input), "result");
        QTEST(f.after, "after");
        // The server must have seen exactly the expected request line, or none when the row's
        // request is empty.
        QCOMPARE(server.requestLines, request.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{request});
    }

    void dovuAuthorizesTheQr_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("requests");
        QTest::newRow("QR") << "MOT" << "2019123456" << 1;
        // A barcode makes no request and comes back as read.
        QTest::newRow("barcode") << "BA" << "_HU1&x" << 0;
    }
    void dovuAuthorizesTheQr()
    {
        QFETCH(QString, type);
        LocalHttpServer server;
        server.answerAll({200, "<root><item><result_code>0</result_code><result_msg>ok</result_msg>"
                               "<user_code>2019123456</user_code></item></root>"});
        NormalizeFixture f("dovu");
        // QR_AUTH_URL gives only the base; the expected request shows the rule adds the path
        // mobile/MA/api_authorization.php and POSTs the code percent-encoded as qr_code.
        f.ctx.local.insert("QR_AUTH_URL", server.base() + '/');
        QTEST(f.normalize(type, "_HU1&x"), "result");
        QTEST(int(server.requestLines.size()), "requests");
        if (!server.requestLines.isEmpty())
            QCOMPARE(server.requestLines.first(), QByteArray("POST /mobile/MA/api_authorization.php?qr_code=_HU1%26x HTTP/1.1"));
    }
};

QTEST_GUILESS_MAIN(TestWebRules)
#include "test_web_rules.moc"
