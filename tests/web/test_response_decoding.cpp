/*
 * Tests the pure decoding and URL helpers used by the web code. byte_to_string decodes code-page
 * bytes. UTF8_Encode2 decodes UTF-8 loosely. decodeAnswerBody picks one of the two for an answer
 * body. urlValue and urlParameterText percent-encode text for a query. Expected values are traced
 * from the decoders' rules, and the ANSI decoder is also checked against a simple reference, pair
 * by pair.
 */
#include "core/runtime_error.h"
#include "web/response_decoding.h"
#include "web/url_value.h"

#include <QTest>

class TestResponseDecoding : public QObject {
    Q_OBJECT
private slots:
    // Bytes below 0x80 pass through at once. A byte from 0x80 up opens a pair that closes with the
    // next byte from 0x80 up, even when ASCII lies between them. A lead left open at the end is
    // dropped. In the 8C 63 B0 A1 row, 'c' comes out first, then the pair 8C B0, and the lone A1
    // is dropped.
    void ansi_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("want");
        QTest::newRow("ascii and hangul") << QByteArray::fromHex("41B0A142") << QStringLiteral("A가B");
        QTest::newRow("lone lead byte dropped") << QByteArray::fromHex("B0") << QString();
        QTest::newRow("lead stays pending across ascii") << QByteArray::fromHex("B041A1") << QStringLiteral("A가");
        QTest::newRow("trail below 0x80 is its own character") << QByteArray::fromHex("8C63B0A1")
                                                                << QStringLiteral("c") + AnsiCodec().decode(QByteArray::fromHex("8CB0"));
#ifdef Q_OS_WIN // 0x80 is a character of Windows' CP949; 0xFF of neither table
        // A pair the code page cannot read becomes two characters U+DC00 plus each byte, so its
        // raw bytes can be recovered later, as urlValue does.
        QTest::newRow("undecodable pair keeps its bytes") << QByteArray::fromHex("FFFF") << QString(QChar(0xDCFF)) + QChar(0xDCFF);
#else
        QTest::newRow("undecodable pair keeps its bytes") << QByteArray::fromHex("8080") << QString(QChar(0xDC80)) + QChar(0xDC80);
#endif
    }
    void ansi()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, want);
        QCOMPARE(byte_to_string(bytes, AnsiCodec()), want);
    }

    // The lead byte alone sets the sequence length, and the continuation bytes are not checked. C3
    // 41 gives (0x03 << 6) | 0x01 = U+00C1. A byte 0x80-0xBF with 0x10 set, or a lead above 0xF7,
    // is read as a three-byte lead using its low four bits. B1 81 82 gives 0x1000 + 0x40 + 0x02 =
    // U+1042, and F8 81 82 gives U+8042. A code point above U+10FFFF becomes U+FFFD.
    void utf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("want");
        QTest::newRow("ascii and three bytes") << QByteArray::fromHex("41EAB080") << QStringLiteral("A가");
        QTest::newRow("two bytes") << QByteArray::fromHex("C3A9") << QStringLiteral("é");
        QTest::newRow("four bytes") << QByteArray::fromHex("F09F9880") << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("continuation bits unchecked") << QByteArray::fromHex("C341") << QStringLiteral("Á");
        QTest::newRow("beyond U+10FFFF") << QByteArray::fromHex("F7BFBFBF") << QStringLiteral("\uFFFD");
        QTest::newRow("stray continuation byte with 0x10 set reads three") << QByteArray::fromHex("B1818241")
                                                                            << QString(QChar(0x1042)) + u'A';
        QTest::newRow("lead above 0xF7 reads three") << QByteArray::fromHex("F8818241") << QString(QChar(0x8042)) + u'A';
    }
    void utf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, want);
        QCOMPARE(UTF8_Encode2(bytes), want);
    }

    // A body that ends inside a sequence keeps what it decoded and marks the rest.
    void utf8CutOffSequence_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("want");
        QTest::newRow("three bytes cut after two") << QByteArray::fromHex("41EAB0") << QStringLiteral("A\uFFFD");
        QTest::newRow("two bytes cut after one") << QByteArray::fromHex("C3") << QStringLiteral("\uFFFD");
        QTest::newRow("four bytes cut after three") << QByteArray::fromHex("54F09F98") << QStringLiteral("T\uFFFD");
    }
    void utf8CutOffSequence()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, want);
        QCOMPARE(UTF8_Encode2(bytes), want);
    }

    // Converting the pairs together gives what converting each pair alone gives, also where
    // the code page cannot read a pair and where ASCII lies between a lead and its trail.
    void ansiPairsTogetherAsAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("hangul text") << AnsiCodec().encode(QStringLiteral("<m>가나다 라마</m>"));
        QTest::newRow("unreadable pairs among good ones") << QByteArray::fromHex("B0A18080B0A2FFFFC9A1B0A3");
        QTest::newRow("0x80 before a good pair") << QByteArray::fromHex("80B0A1B0");
        QByteArray mixed;
        quint32 seed = 12345;
        // A fixed-seed linear congruential generator makes the data the same on every run. Values
        // below 0x60 are folded into printable ASCII 0x20-0x7E; the rest are kept as bytes
        // 0x60-0xFF. The result is dense with leads, trails and ASCII in between.
        for (int i = 0; i < 20000; ++i) {
            seed = seed * 1103515245 + 12345;
            const int r = int(seed >> 16) & 0xFF;
            mixed += char(r < 0x60 ? 0x20 + r % 0x5F : r);
        }
        QTest::newRow("20000 bytes of everything") << mixed;
    }
    void ansiPairsTogetherAsAlone()
    {
        QFETCH(QByteArray, bytes);
        const AnsiCodec codec;
        QString alone;
        // The reference decoder: -1 means no lead is open. Its rules match byte_to_string's: ASCII
        // passes straight through, and a lead left open at the end is never emitted.
        int lead = -1;
        for (const char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x80)
                alone += QChar(b);
            else if (lead < 0)
                lead = b;
            else
                alone += codec.decode(QByteArray(1, char(lead)) + char(b)), lead = -1;
        }
        QCOMPARE(byte_to_string(bytes, codec), alone);
    }

    // Bodies past 32,767 bytes decode like short ones, in both forms.
    void longBodies()
    {
        const QString text = QStringLiteral("<a>") + QString(20000, QChar(u'가')) + QStringLiteral("</a>");
        QCOMPARE(byte_to_string(AnsiCodec().encode(text), AnsiCodec()), text);
        QCOMPARE(UTF8_Encode2(text.toUtf8()), text);
    }

    // decodeAnswerBody always returns the code-page decoding. It puts the UTF-8 decoding in text
    // when "utf-8" appears anywhere in the body, in either case, and the code-page decoding
    // otherwise. For the cut body, the code page drops the lone lead while UTF-8 marks it with
    // U+FFFD.
    void answerBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("want");
        QTest::addColumn<QString>("ansi");
        const QString cp949Xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?><m>가</m>");
        const QString utf8Xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><m>가</m>");
        QTest::newRow("cp949") << AnsiCodec().encode(cp949Xml) << cp949Xml << cp949Xml;
        QTest::newRow("declared utf-8 in lower case") << utf8Xml.toUtf8() << utf8Xml
                                                      << byte_to_string(utf8Xml.toUtf8(), AnsiCodec());
        QTest::newRow("utf-8 cut inside a sequence") << QByteArray("utf-8\xEA") << QStringLiteral("utf-8\uFFFD")
                                                     << QStringLiteral("utf-8");
        // "UTF-8" sits inside ordinary text here, and its ASCII-only body decodes the same either
        // way.
        QTest::newRow("UTF-8 anywhere in the text") << QByteArray("TUTF-8") << QStringLiteral("TUTF-8")
                                                    << QStringLiteral("TUTF-8");
    }
    void answerBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, want);
        QFETCH(QString, ansi);
        QString text;
        QCOMPARE(decodeAnswerBody(body, AnsiCodec(), text), ansi);
        QCOMPARE(text, want);
    }

    // Letters, digits, ".-_/~:" and non-ASCII text such as hangul stay as they are. Delimiters,
    // '%', '+', space and controls become %XX in upper-case hex. The surrogates U+DC80-U+DCFF,
    // which the code-page decoder uses for unreadable bytes, become %XX of the byte they carry.
    // Other surrogates are left unchanged.
    void urlValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("want");
        QTest::newRow("digits unchanged") << "2019123456" << "2019123456";
        QTest::newRow("letters, marks, hangul unchanged") << "Ab.-_/~:가" << "Ab.-_/~:가";
        QTest::newRow("delimiters") << "A&B=C?D#E+F%G" << "A%26B%3DC%3FD%23E%2BF%25G";
        QTest::newRow("blank and controls") << "a b\r\n\x7f" << "a%20b%0D%0A%7F";
        QTest::newRow("reader bytes as they are") << QStringView(u"1\xDCB0\xDCA1\xDC80\xDCFF").toString() << "1%B0%A1%80%FF";
        QTest::newRow("other surrogates unchanged") << QStringView(u"\xDC7F\xDD00").toString() << QStringView(u"\xDC7F\xDD00").toString();
    }
    void urlValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, want);
        QCOMPARE(urlValue(value), want);
    }

    // A leading '?' or '&' and the first '=' after the name are kept, and the rest is encoded as a
    // value. Text without a leading '?' or '&' is encoded whole, its '=' included.
    void urlParameterTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("want");
        QTest::newRow("query start") << "?id=A&x=1" << "?id=A%26x%3D1";
        QTest::newRow("further parameter") << "&type=a b" << "&type=a%20b";
        QTest::newRow("bare value") << "A=B&C" << "A%3DB%26C";
        QTest::newRow("plain id") << "2019123456" << "2019123456";
    }
    void urlParameterTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, want);
        QCOMPARE(urlParameterText(text), want);
    }
};

QTEST_GUILESS_MAIN(TestResponseDecoding)
#include "test_response_decoding.moc"
