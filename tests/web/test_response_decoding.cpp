#include "core/runtime_error.h"
#include "web/response_decoding.h"
#include "web/url_value.h"

#include <QTest>

class TestResponseDecoding : public QObject {
    Q_OBJECT
private slots:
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

    void utf8CutOffSequenceIsAnError()
    {
        for (const char *hex : {"41EAB0", "C3", "F09F98"}) {
            try {
                UTF8_Encode2(QByteArray::fromHex(hex));
                QFAIL(hex);
            } catch (const RuntimeError &e) {
                QCOMPARE(e.code(), 9);
            }
        }
    }

    // Bodies past 32,767 bytes decode like short ones, in both forms.
    void longBodies()
    {
        const QString text = QStringLiteral("<a>") + QString(20000, QChar(u'가')) + QStringLiteral("</a>");
        QCOMPARE(byte_to_string(AnsiCodec().encode(text), AnsiCodec()), text);
        QCOMPARE(UTF8_Encode2(text.toUtf8()), text);
    }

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

    void answerBodyKeepsAnsiTextWhenUtf8Fails()
    {
        QString text;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, decodeAnswerBody(QByteArray("utf-8\xEA"), AnsiCodec(), text));
        QCOMPARE(text, QStringLiteral("utf-8"));
    }

    void urlValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("want");
        QTest::newRow("digits unchanged") << "2019123456" << "2019123456";
        QTest::newRow("letters, marks, hangul unchanged") << "Ab.-_/~:가" << "Ab.-_/~:가";
        QTest::newRow("delimiters") << "A&B=C?D#E+F%G" << "A%26B%3DC%3FD%23E%2BF%25G";
        QTest::newRow("blank and controls") << "a b\r\n\x7f" << "a%20b%0D%0A%7F";
    }
    void urlValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, want);
        QCOMPARE(urlValue(value), want);
    }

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
