// The ANSI codec on this system's converter (iconv on Linux, the code-page API on Windows):
// every byte string survives decode and encode, whichever table the system has.
#include "core/ansi_codec.h"

#include <QTest>

class TestAnsiCodec : public QObject {
    Q_OBJECT
private slots:
    void decodesAndEncodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("ID 2023-01") << QStringLiteral("ID 2023-01");
        QTest::newRow("hangul") << QByteArray::fromHex("C6F7C6AEC0FCBCDB") << QStringLiteral("포트전송");
        QTest::newRow("extended hangul") << QByteArray::fromHex("8CB0") << QStringLiteral("\uB66D");
        QTest::newRow("lead byte at the end") << QByteArray::fromHex("41B0") << QStringLiteral("A\xDCB0");
        QTest::newRow("lead byte before a blank") << QByteArray::fromHex("B020") << QStringLiteral("\xDCB0 ");
    }
    void decodesAndEncodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const AnsiCodec codec;
        QVERIFY(codec.isValid());
        QCOMPARE(codec.decode(bytes), text);
        QCOMPARE(codec.encode(text), bytes);
    }

    // Every single byte and every pair of bytes comes back unchanged, so a reader's bytes or
    // a site's file are never altered by being read as text.
    void everyByteStringRoundTrips()
    {
        const AnsiCodec codec;
        for (int first = 0; first < 256; ++first) {
            QByteArray one(1, char(first));
            QCOMPARE(codec.encode(codec.decode(one)), one);
            for (int second = 0; second < 256; ++second) {
                const QByteArray pair = one + char(second);
                if (codec.encode(codec.decode(pair)) != pair)
                    QFAIL(qPrintable(QStringLiteral("%1 does not round-trip").arg(QString::fromLatin1(pair.toHex()))));
            }
        }
    }

    // Byte 0x80 is a character of Windows' CP949 (U+0080) but not of glibc's; each system
    // follows its own table and either way the byte survives.
    void byte0x80FollowsTheSystemTable()
    {
        const AnsiCodec codec;
        const QString decoded = codec.decode(QByteArray("\x80", 1));
#ifdef Q_OS_WIN
        QCOMPARE(decoded, QString(QChar(0x80)));
#else
        QCOMPARE(decoded, QString(QChar(0xDC80)));
#endif
        QCOMPARE(codec.encode(decoded), QByteArray("\x80", 1));
    }

    // The user-defined row C9A1.. is private use on Windows, unknown to glibc.
    void userDefinedRowFollowsTheSystemTable()
    {
        const AnsiCodec codec;
        const QByteArray bytes = QByteArray::fromHex("C9A1");
        const QString decoded = codec.decode(bytes);
#ifdef Q_OS_WIN
        QCOMPARE(decoded, QString(QChar(0xE000)));
#else
        QCOMPARE(decoded, QStringLiteral("\xDCC9\xDCA1"));
#endif
        QCOMPARE(codec.encode(decoded), bytes);
    }

    void charactersTheCodePageLacksEncodeAsQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin with a best fit") << QStringLiteral("\u00E0");
        QTest::newRow("thai") << QStringLiteral("\u0E01");
        QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    }
    void charactersTheCodePageLacksEncodeAsQuestionMarks()
    {
        QFETCH(QString, text);
        QCOMPARE(AnsiCodec().encode(text), QByteArray("?"));
    }

    void unknownCodePageKeepsBytes()
    {
        const AnsiCodec codec(QStringLiteral("NO-SUCH-CODE-PAGE"));
        QVERIFY(!codec.isValid());
        const QByteArray bytes = QByteArray::fromHex("41C6F7");
        QCOMPARE(codec.decode(bytes), QStringLiteral("A\xDCC6\xDCF7"));
        QCOMPARE(codec.encode(codec.decode(bytes)), bytes);
    }

    // UTF-8 as the code page: whole sequences of up to four bytes are characters; a byte that
    // begins no well-formed sequence is escaped and comes back as itself.
    void utf8CodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("hangul") << QByteArray("\xED\x8F\xAC\xED\x8A\xB8") << QStringLiteral("포트");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
        QTest::newRow("cut short") << QByteArray("A\xEA\xB0") << QStringLiteral("A\xDCEA\xDCB0");
        QTest::newRow("overlong") << QByteArray("\xC0\x80") << QStringLiteral("\xDCC0\xDC80");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\xDCED\xDCA0\xDC80");
        QTest::newRow("cp949 hangul") << QByteArray::fromHex("C6F7B0A1") << QStringLiteral("\xDCC6\xDCF7\xDCB0\xDCA1");
    }
    void utf8CodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        for (const char *name : {"UTF-8", "utf8", "65001"}) {
            const AnsiCodec codec(QString::fromLatin1(name));
            QVERIFY(codec.isValid());
            QCOMPARE(codec.decode(bytes), text);
            QCOMPARE(codec.encode(text), bytes);
        }
    }

    void numericCodePageName()
    {
        const AnsiCodec codec(QStringLiteral("949"));
        QVERIFY(codec.isValid());
        QCOMPARE(codec.decode(QByteArray::fromHex("C6F7")), QStringLiteral("포"));
    }
};

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "test_ansi_codec.moc"
