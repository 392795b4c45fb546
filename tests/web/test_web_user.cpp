/*
 * Tests how clsHAKSA_BT reads web answers and looks up web users. The table-driven cases parse XML
 * and pass it to SetReturnDataIdo, then compare the members and Hak_IsOk it leaves behind. The
 * GetWebUser and GetWebUserIdo cases run a LocalHttpServer that gives every request the same
 * reply. They then check the request line the object sent, the members it filled, the returned
 * WebCheck and the lines in the home's log. Every test builds its own TempHome, so settings and
 * the log start empty for each row.
 */
#include "core/ansi_codec.h"
#include "http_server.h"
#include "startup/write_log.h"
#include "temp_home.h"
#include "web/cls_haksa_bt.h"
#include "web/xml_nodes.h"

#include <QDir>
#include <QTest>
#include <QTimer>

using Reply = LocalHttpServer::Reply;

namespace {

QStringList logLines(const TempHome &home)
{
    // Decodes the whole log with the ANSI codec and splits it on CRLF, skipping empty pieces so a
    // trailing line end does not leave an empty last entry.
    return AnsiCodec().decode(home.read("reader_1205.log")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray cp949(const QString &text)
{
    // Server bodies are encoded with the same codec the object decodes with, so Korean text comes
    // back intact, as in the euc-kr answer of getWebUserAccepted.
    return AnsiCodec().encode(text);
}

// The members the element tables fill, in a fixed order.
QStringList filled(const clsHAKSA_BT &w)
{
    // The order is the index of each members column in elementTables_data: 0 is Hak_ALT_PID, 1
    // Hak_ReturnCode, 2 Hak_ReturnMsg, 3 Hak_Name, 4 Hak_USERNAME, and so on up to 12,
    // Hak_STATE_CODE.
    return {w.Hak_ALT_PID, w.Hak_ReturnCode, w.Hak_ReturnMsg, w.Hak_Name, w.Hak_USERNAME, w.Hak_DEPT_CODE,
            w.Hak_DEPT_NAME, w.Hak_PAT_TYPE, w.Hak_PAT_NAME, w.Hak_STATUS_CODE, w.Hak_STATUS_NAME,
            w.Hak_EXPIRED_DATE, w.Hak_STATE_CODE};
}

// SetReturnDataIdo over the parse of `xml` with the element names `elements`.
void walkAnswer(clsHAKSA_BT &web, AnswerElements elements, const QString &xml)
{
    QDomDocument doc;
    // QVERIFY returns from this helper only, so on a parse failure the caller still runs its
    // compare, but the test is already marked failed.
    QVERIFY(doc.setContent(xml));
    // The document's top-level nodes are passed, not the root element, so the walk starts above
    // <r>.
    web.SetReturnDataIdo(doc.childNodes(), elements);
}

constexpr AnswerElements kPid = AnswerElements::Pid, kLoginCheck = AnswerElements::LoginCheck,
                         kUserId = AnswerElements::UserId;

// The services of the lookup tests: a site's name for the log lines and its answer's form.
const UserService kZu{QStringLiteral("zu대학")};
const UserService kDado{QStringLiteral("dado")};

} // namespace

// QFETCH reads each row by column name and type, so every fetch must match its addColumn exactly.
class TestWebUser : public QObject {
    Q_OBJECT
private slots:
    void elementTables_data()
    {
        QTest::addColumn<AnswerElements>("elements");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("members");
        // Under the LOGINCHECK table, USERID fills the ID member and USERNAME fills Hak_USERNAME,
        // not Hak_Name. USER_NAME, PID and LOGINCHECK itself leave no value in any listed member.
        QTest::newRow("LOGINCHECK names") << kLoginCheck
                              << "<r><LOGINCHECK>Y</LOGINCHECK><USERID>u</USERID><USERNAME>n</USERNAME>"
                                 "<USERDEPTCODE>dc</USERDEPTCODE><USERDEPTNAME>dn</USERDEPTNAME><USERPOSCODE>pc</USERPOSCODE>"
                                 "<USERPOSNAME>pn</USERPOSNAME><USERSTATECODE>sc</USERSTATECODE>"
                                 "<USERSTATENAME>sn</USERSTATENAME><RESULTCODE>rc</RESULTCODE><RESULTMSG>rm</RESULTMSG>"
                                 "<USER_NAME>x</USER_NAME><PID>x</PID></r>"
                              << QStringList{"u", "rc", "rm", "", "n", "dc", "dn", "pc", "pn", "sc", "sn", "", ""};
        // The USER_ID table takes both USER_ID and USERID for the ID member; USERID comes later in
        // the document, so "u2" wins over "u1". PID is ignored here.
        QTest::newRow("USER_ID names, both spellings") << kUserId
                                              << "<r><USER_ID>u1</USER_ID><USER_NAME>n</USER_NAME><USER_DEPTCODE>dc</USER_DEPTCODE>"
                                                 "<USER_DEPTNAME>dn</USER_DEPTNAME><USER_PATCODE>pc</USER_PATCODE>"
                                                 "<USER_PATNAME>pn</USER_PATNAME><RESULT_CODE>rc</RESULT_CODE>"
                                                 "<RESULT_MSG>rm</RESULT_MSG><USERID>u2</USERID><PID>x</PID></r>"
                                              << QStringList{"u2", "rc", "rm", "", "n", "dc", "dn", "pc", "pn", "", "", "", ""};
        // Only RESULTCODE and RESULTMSG are given, and they land in the same members that
        // RESULT_CODE and RESULT_MSG fill.
        QTest::newRow("USER_ID names, second spelling") << kUserId << "<r><RESULTCODE>rc</RESULTCODE><RESULTMSG>rm</RESULTMSG></r>"
                                               << QStringList{"", "rc", "rm", "", "", "", "", "", "", "", "", "", ""};
        // Under the PID table, RESULT_MSG fills Hak_ReturnCode (index 1) and RESULT_CODE fills
        // none of the listed members. USER_NAME goes to Hak_Name, LIBRARY_USE_LDATE to
        // Hak_EXPIRED_DATE and STATUS_CODE to Hak_STATE_CODE; USERID is ignored.
        QTest::newRow("PID names") << kPid
                                     << "<r><RESULT_CODE>1</RESULT_CODE><RESULT_MSG>rm</RESULT_MSG><USER_NAME>n</USER_NAME>"
                                        "<PID>p</PID><USER_PATCODE>pc</USER_PATCODE><USER_DEPTCODE>dc</USER_DEPTCODE>"
                                        "<LIBRARY_USE_LDATE>20271231</LIBRARY_USE_LDATE><STATUS_CODE>st</STATUS_CODE>"
                                        "<USERID>x</USERID></r>"
                                     << QStringList{"p", "rm", "", "n", "", "dc", "", "pc", "", "", "", "20271231", "st"};
        // Names match regardless of case, and the value is the text of the element with all its
        // descendants: "a" plus the child's "b" gives "ab".
        QTest::newRow("names in any case, text of descendants") << kPid
                                                                << "<r><pid>a<b>b</b></pid><Result_Msg>m</Result_Msg></r>"
                                                                << QStringList{"ab", "m", "", "", "", "", "", "", "", "", "", "", ""};
        // The walk goes into nested elements and overwrites on every match, so the deeper PID, met
        // later, replaces "first".
        QTest::newRow("found at any depth, last wins") << kPid
                                                       << "<root><PID>first</PID><a><b><item><PID>deep</PID></item></b></a></root>"
                                                       << QStringList{"deep", "", "", "", "", "", "", "", "", "", "", "", ""};
    }
    void elementTables()
    {
        QFETCH(AnswerElements, elements);
        QFETCH(QString, xml);
        QFETCH(QStringList, members);
        TempHome home;
        clsHAKSA_BT web(home.ctx);
        walkAnswer(web, elements, xml);
        QCOMPARE(filled(web), members);
    }

    // Hak_IsOk starts false and is set only by the elements these rows name.
    void acceptance_data()
    {
        QTest::addColumn<AnswerElements>("elements");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("ok");
        // "yes" passes although it is not "Y", and no RESULTCODE is needed.
        QTest::newRow("LOGINCHECK yes, no RESULTCODE") << kLoginCheck << "<r><LOGINCHECK>yes</LOGINCHECK></r>" << true;
        QTest::newRow("LOGINCHECK N") << kLoginCheck << "<r><LOGINCHECK>N</LOGINCHECK></r>" << false;
        // The element met last decides: N followed by code 0 passes, while code 0 followed by N
        // fails in the next row.
        QTest::newRow("LOGINCHECK N, then RESULTCODE 0") << kLoginCheck
                                                             << "<r><LOGINCHECK>N</LOGINCHECK><RESULTCODE>0</RESULTCODE></r>" << true;
        QTest::newRow("RESULTCODE 0, then LOGINCHECK N") << kLoginCheck
                                                             << "<r><RESULTCODE>0</RESULTCODE><LOGINCHECK>N</LOGINCHECK></r>" << false;
        QTest::newRow("PID names, RESULT_CODE 00") << kPid << "<r><RESULT_CODE>00</RESULT_CODE></r>" << true;
        QTest::newRow("PID names, RESULT_CODE 10") << kPid << "<r><RESULT_CODE>10</RESULT_CODE></r>" << false;
        // The USER_ID table refuses "00", which the PID table accepts, but it accepts "0" under
        // either spelling of the code name.
        QTest::newRow("USER_ID names, RESULT_CODE 00") << kUserId << "<r><RESULT_CODE>00</RESULT_CODE></r>" << false;
        QTest::newRow("USER_ID names, RESULT_CODE 0") << kUserId << "<r><RESULT_CODE>0</RESULT_CODE></r>" << true;
        QTest::newRow("USER_ID names, RESULTCODE 0") << kUserId << "<r><RESULTCODE>0</RESULTCODE></r>" << true;
        // With no known element, the false from construction stays.
        QTest::newRow("no known element") << kPid << "<r><x>0</x></r>" << false;
    }
    void acceptance()
    {
        QFETCH(AnswerElements, elements);
        QFETCH(QString, xml);
        QFETCH(bool, ok);
        TempHome home;
        clsHAKSA_BT web(home.ctx);
        walkAnswer(web, elements, xml);
        QCOMPARE(web.Hak_IsOk, ok);
    }

    // A walk too deep for the stack ends at that level; the levels above go on.
    void deepNestingEndsItsLevel()
    {
        TempHome home;
        // File logging is switched on so the depth error is written to the log read at the end.
        home.ctx.LogMode = LogFlag::File;
        // QDomDocument parses these 1200 levels in walkAnswer; the limit under test here is the
        // walk's own.
        const QString xml = QStringLiteral("<root>") + QStringLiteral("<a>").repeated(1200) + QStringLiteral("<PID>lost</PID>") +
                            QStringLiteral("</a>").repeated(1200) + QStringLiteral("<PID>after</PID></root>");
        clsHAKSA_BT web(home.ctx);
        walkAnswer(web, kPid, xml);
        // Failing inside the deep branch stops that branch only; the sibling PID after it is still
        // read.
        QCOMPARE(web.Hak_ALT_PID, QStringLiteral("after"));
        // The walk's error text ends up in Hak_ReturnMsg as well as in the log.
        QCOMPARE(web.Hak_ReturnMsg, QStringLiteral("Out of stack space"));
        QCOMPARE(logLines(home), QStringList{"[20261205:180127] : SetReturnData Err ERR_MSG=[Out of stack space]"});
    }

    void loadXmlDepthLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("loads");
        QTest::newRow("at the limit") << kMaxXmlDepth << true;
        QTest::newRow("one deeper") << kMaxXmlDepth + 1 << false;
        QTest::newRow("deeper, never closed") << 100000 << false;
    }
    void loadXmlDepthLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, loads);
        // Rows up to one past the limit are closed, so only their depth can refuse them; the
        // 100000 row is also left unclosed.
        const bool closed = depth <= kMaxXmlDepth + 1;
        const QString xml = QStringLiteral("<a>").repeated(depth) + (closed ? QStringLiteral("</a>").repeated(depth) : QString());
        QDomDocument doc;
        QCOMPARE(loadXML(doc, xml), loads);
        // A refused load leaves the document null, with no partial tree.
        QCOMPARE(doc.isNull(), !loads);
    }

    void getWebUserAccepted()
    {
        TempHome home;
        LocalHttpServer server;
        // Body encoded in the ANSI code page to match its euc-kr declaration, so the Korean name
        // decodes correctly.
        server.answerAll({200, cp949(QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?><root><item>"
                                                     "<RESULT_CODE>0</RESULT_CODE><PID>999</PID><USER_NAME>홍길동</USER_NAME>"
                                                     "</item></root>"))});
        clsHAKSA_BT web(home.ctx);
        // The strings after the URL are appended in order. The final blank one adds nothing, as
        // the request line shows.
        const WebCheck check = web.GetWebUser(kZu, server.base() + "/lib/user.jsp", QStringLiteral("?id=2019123456"),
                                              QStringLiteral("&type=2019123456"), QStringLiteral(" "));
        QCOMPARE(server.requestLines, QList<QByteArray>{"GET /lib/user.jsp?id=2019123456&type=2019123456 HTTP/1.1"});
        // The ID comes from the read data, not from the answer's PID of 999.
        QCOMPARE(web.Hak_ALT_PID, QStringLiteral("2019123456"));
        QCOMPARE(web.Hak_Name, QStringLiteral("홍길동"));
        // status holds the HTTP code as text.
        QCOMPARE(web.status, QStringLiteral("200"));
        QCOMPARE(check.userId, web.Hak_ALT_PID);
        QCOMPARE(check.message, QString());
    }

    void getWebUserOutcomes_data()
    {
        QTest::addColumn<QString>("tmpData");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("message");
        const QByteArray ok = "<r><RESULT_CODE>0</RESULT_CODE></r>";
        QTest::newRow("bare id") << "2019123456" << 200 << ok << QByteArray("id=2019123456") << "2019123456" << "";
        // The text after "?id=" is percent-encoded, so "&" goes out as %26, while the ID member
        // keeps the plain "A&B".
        QTest::newRow("delimiters in the read") << "?id=A&B" << 200 << ok << QByteArray("id=A%26B") << "A&B" << "";
        // Characters U+DCB0 and U+DCA1 go out as the single bytes %B0 and %A1, and the ID member
        // keeps the characters unchanged.
        QTest::newRow("reader bytes beyond ASCII") << QStringView(u"?id=\xDCB0\xDCA1").toString() << 200 << ok
                                                   << QByteArray("id=%B0%A1") << QStringView(u"\xDCB0\xDCA1").toString() << "";
        // The refusal puts "Mobile Deny" in the ID member and a fixed message in the check.
        // RESULT_MSG's text appears in neither.
        QTest::newRow("refused: message is in the code member") << "?id=1" << 200
                                                               << QByteArray("<r><RESULT_CODE>1</RESULT_CODE><RESULT_MSG>정지</RESULT_MSG></r>")
                                                               << QByteArray("id=1") << "Mobile Deny" << "Mobile Check Err";
        // On status 500 the body is not used, even though it would be accepted.
        QTest::newRow("status 500") << "?id=1" << 500 << ok << QByteArray("id=1") << "Mobile Service Err"
                                    << "모바일 Server 응답 오류";
        // The malformed answer is quoted in the message, decoded with the ANSI codec.
        QTest::newRow("not well-formed") << "?id=1" << 200 << cp949(QStringLiteral("<r>가")) << QByteArray("id=1")
                                         << "Mobile Err" << "모바일 XML 구조 오류 XML=[<r>가]";
        // The body has a 3-byte and a 4-byte UTF-8 sequence, with RESULT_CODE after 40000 bytes of
        // padding. Acceptance shows the whole body was read and decoded as UTF-8.
        const QByteArray big = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><pad>" + QByteArray(40000, 'x') +
                               "</pad><pad>\xEA\xB0\x80\xF0\x9F\x98\x80</pad><RESULT_CODE>0</RESULT_CODE></r>";
        QTest::newRow("utf-8 answer over 32 KB") << "?id=7" << 200 << big << QByteArray("id=7") << "7" << "";
        // Refused before a tree is built; the message carries the answer's start only.
        const QByteArray deep = "<r>" + QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000) + "</r>";
        // Message arithmetic: the body is 3 + 150000 + 200000 + 4 = 350007 characters, so the
        // message quotes 4096 of them and ends "... (345911 more characters)]".
        QTest::newRow("nested 50,000 deep") << "?id=8" << 200 << deep << QByteArray("id=8") << "Mobile Err"
                                            << "모바일 XML 구조 오류 XML=[" + QString::fromLatin1(deep.left(4096))
                                                   + QStringLiteral("... (%1 more characters)]").arg(deep.size() - 4096);
    }
    void getWebUserOutcomes()
    {
        QFETCH(QString, tmpData);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, query);
        QFETCH(QString, pid);
        QFETCH(QString, message);
        TempHome home;
        LocalHttpServer server;
        server.answerAll({status, body});
        clsHAKSA_BT web(home.ctx);
        // A tmpData that starts with "?" brings its own "?id=", so the URL stops at "/u";
        // otherwise the URL supplies "?id=" itself.
        const QString url = server.base() + (tmpData.startsWith(u'?') ? "/u" : "/u?id=");
        const WebCheck check = web.GetWebUser(kZu, url, tmpData);
        // Exactly one request is expected, so the lookup must not retry.
        QCOMPARE(server.requestLines, QList<QByteArray>{"GET /u?" + query + " HTTP/1.1"});
        QCOMPARE(web.Hak_ALT_PID, pid);
        QCOMPARE(check.userId, pid);
        QCOMPARE(check.message, message);
    }

    void getWebUserIdoUrls_data()
    {
        QTest::addColumn<QString>("tmpUrl");
        QTest::addColumn<QString>("tmpData");
        QTest::addColumn<QString>("parm1");
        QTest::addColumn<QString>("tmpType");
        QTest::addColumn<QString>("tmpCode");
        QTest::addColumn<QByteArray>("target");
        // Each #USER_ID# is replaced. With MOBILE_PARM1 set to "tm", the type is appended as
        // "&tm=" followed by the value.
        QTest::newRow("placeholder twice, typed parameter")
            << "/u/#USER_ID#/x?id=#USER_ID#" << "2019123456" << "tm" << "20240501120000" << ""
            << QByteArray("/u/2019123456/x?id=2019123456&tm=20240501120000");
        // With no placeholder, the data is appended with "#" encoded. An empty MOBILE_PARM1
        // appends the type bare, and the code is appended as given.
        QTest::newRow("appended, bare type and code") << "/u" << "?id=A#B" << "" << "20240501120000" << "&c=1"
                                                     << QByteArray("/u?id=A%23B20240501120000&c=1");
        // A blank type and code are both left out, even with MOBILE_PARM1 set.
        QTest::newRow("blank type and code left out") << "/u?id=" << "K1" << "tm" << " " << " " << QByteArray("/u?id=K1");
    }
    void getWebUserIdoUrls()
    {
        QFETCH(QString, tmpUrl);
        QFETCH(QString, tmpData);
        QFETCH(QString, parm1);
        QFETCH(QString, tmpType);
        QFETCH(QString, tmpCode);
        QFETCH(QByteArray, target);
        TempHome home;
        home.ctx.settings.MOBILE_PARM1 = parm1;
        LocalHttpServer server;
        server.answerAll({200, "<r><RESULT_CODE>0</RESULT_CODE><PID>p</PID></r>"});
        clsHAKSA_BT web(home.ctx);
        web.GetWebUserIdo(kDado, server.base() + tmpUrl, tmpData, tmpType, tmpCode);
        QCOMPARE(server.requestLines, QList<QByteArray>{"GET " + target + " HTTP/1.1"});
        QCOMPARE(web.Hak_ALT_PID, QStringLiteral("p"));
    }

    void getWebUserIdoOutcomes_data()
    {
        QTest::addColumn<UserService>("service");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        // With the third field set, text before the XML declaration is dropped (zaza row) and an
        // answer without one fails (rudo row); davi, without the field, has no declaration and
        // passes.
        const UserService davi{"davi", kLoginCheck}, zaza{"zaza", kUserId, true}, rudo{" rudo ", kUserId, true};
        QTest::newRow("davi accepted") << davi << QByteArray("<r><LOGINCHECK>Y</LOGINCHECK><USERID>u9</USERID></r>")
                                       << "u9" << "" << "";
        // Acceptance does not need an ID; the ID member and the message both stay empty.
        QTest::newRow("accepted without an ID") << kDado << QByteArray("<r><RESULT_CODE>0</RESULT_CODE></r>") << "" << ""
                                                << "";
        // Under the LOGINCHECK table the message is the RESULTCODE value "9", not RESULTMSG's "m".
        QTest::newRow("davi refused, reason from the code") << davi
                                                            << QByteArray("<r><RESULTCODE>9</RESULTCODE><RESULTMSG>m</RESULTMSG></r>")
                                                            << "Mobile Deny" << "9" << "davi :GetWebUser[Msg=9]";
        QTest::newRow("zaza preamble dropped") << zaza
                                               << QByteArray("junk\r\n<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                                             "<r><USER_ID>7</USER_ID><RESULT_CODE>0</RESULT_CODE></r>")
                                               << "7" << "" << "";
        QTest::newRow("rudo without a declaration, its name trimmed") << rudo << QByteArray("<r/>") << "Mobile UnHandled Err"
                                                    << "Invalid procedure call or argument"
                                                    << "rudo :GetWebUserIdo[mxmldata=<r/>] ERR_MSG=[Invalid procedure call or argument]";
    }
    void getWebUserIdoOutcomes()
    {
        QFETCH(UserService, service);
        QFETCH(QByteArray, body);
        QFETCH(QString, pid);
        QFETCH(QString, message);
        QFETCH(QString, line);
        TempHome home;
        home.ctx.LogMode = LogFlag::Trace;
        LocalHttpServer server;
        server.answerAll({200, body});
        clsHAKSA_BT web(home.ctx);
        const WebCheck check = web.GetWebUserIdo(service, server.base() + "/u?id=", QStringLiteral("K1"));
        QCOMPARE(web.Hak_ALT_PID, pid);
        QCOMPARE(check.userId, pid);
        QCOMPARE(check.message, message);
        const QString site = service.site.trimmed();
        QStringList want{"[20261205:180127] : " + site + " :GetWebUserIdo[URL=" + server.base() + "/u?id=K1]"};
        if (!line.isEmpty())
            want << "[20261205:180127] : " + line;
        QCOMPARE(logLines(home), want);
    }

    void getWebUserTraceAndFailure()
    {
        TempHome home;
        home.ctx.LogMode = LogFlag::Trace;
        LocalHttpServer server;
        // The server closes the connection without a reply, which reaches the unhandled-error
        // path.
        server.answerAll({200, {}, 0, Reply::Mode::Close});
        clsHAKSA_BT web(home.ctx);
        const WebCheck check = web.GetWebUser(kZu, server.base() + "/u", QStringLiteral("?id=1"));
        QCOMPARE(web.Hak_ALT_PID, QStringLiteral("Mobile UnHandled Err"));
        QVERIFY(!home.ctx.LastErrorText.isEmpty());
        QCOMPARE(check.message, home.ctx.LastErrorText);
        // In this failure run the log holds the error line only, with an empty mxmldata.
        QCOMPARE(logLines(home), QStringList{"[20261205:180127] : zu대학 :GetWebUser[mxmldata=] ERR_MSG=[" +
                                             home.ctx.LastErrorText + "]"});
        server.answerAll({404, {}});
        web.GetWebUser(kZu, server.base() + "/u", QStringLiteral("?id=1"));
        // After the 404 run, the URL line is the second log line.
        QCOMPARE(logLines(home).value(1), "[20261205:180127] : zu대학 :GetWebUser[URL=" + server.base() + "/u?id=1]");
    }

    void cancelChangesNothing()
    {
        TempHome home;
        LocalHttpServer server;
        server.answerAll({200, {}, 0, Reply::Mode::Never});
        clsHAKSA_BT web(home.ctx);
        // The timer can fire only because GetWebUserIdo runs the event loop while it waits for the
        // server, which never answers.
        QTimer::singleShot(50, this, [&] { web.Cancel = true; });
        const WebCheck check = web.GetWebUserIdo(kDado, server.base() + "/u?id=", QStringLiteral("K1"));
        // A cancelled lookup changes no member and returns an empty check.
        QCOMPARE(web.Hak_ALT_PID, QString());
        QCOMPARE(web.status, QString());
        QCOMPARE(check.userId, QString());
        QCOMPARE(check.message, QString());
    }

    void creation()
    {
        TempHome home;
        const clsHAKSA_BT web(home.ctx);
        // The error log path sits under the home, with native separators.
        QCOMPARE(web.NO_FULLPATH, QDir::toNativeSeparators(home.path("LOG/Error.log")));
        QVERIFY(!web.Hak_IsOk && !web.Cancel);
        // Bytes are decoded in the ANSI code page: 41 gives "A" and B0A1 gives "가".
        QCOMPARE(web.byte_to_string(QByteArray::fromHex("41B0A1")), QStringLiteral("A가"));
        // UTF8_Encode2 decodes UTF-8: C3A9 gives "é".
        QCOMPARE(web.UTF8_Encode2(QByteArray::fromHex("C3A9")), QStringLiteral("é"));
    }
};

// A GUI-less application is enough, since no widget is created; it still gives the event loop the
// network calls need.
QTEST_GUILESS_MAIN(TestWebUser)
#include "test_web_user.moc"
