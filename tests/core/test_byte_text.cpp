/*
 * Tests the helpers that carry bytes as text and back. BytesToText turns each byte into exactly
 * one character, and TextToHex, given the ANSI codec, must give back the original bytes in hex.
 * HexToText reads hex digit pairs into characters and throws RuntimeError code 13 on anything
 * else. TrimLeadingZeros cuts the zeros that lead a string.
 */
#include "core/byte_text.h"
#include "core/runtime_error.h"

#include <QTest>

class TestByteText : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesTextToHex()
    {
        const AnsiCodec codec;
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // All 256 bytes in one string: the BytesToText characters, encoded by the codec, give back
        // the very bytes that BytesToHex shows.
        QCOMPARE(TextToHex(BytesToText(all), codec), BytesToHex(all));
        // Alone, a lead byte has no trail byte after it, so each byte must also survive on its
        // own.
        for (int b = 0; b < 256; ++b) { // alone too, not only in company
            const QByteArray one(1, char(b));
            QCOMPARE(TextToHex(BytesToText(one), codec), BytesToHex(one));
            // Each byte becomes one character, never zero or two, even when it cannot start a
            // character.
            QCOMPARE(BytesToText(one).size(), 1);
        }
    }

    void hexForms()
    {
        const AnsiCodec codec;
        QCOMPARE(BytesToHex(QByteArray("\x02" "A\x03")), QStringLiteral("024103"));
        QCOMPARE(BytesToHex(QByteArray()), QString());
        // TextToHex goes through the codec, so one Hangul character gives its two code-page bytes,
        // B0 and A1.
        QCOMPARE(TextToHex(QStringLiteral("가"), codec), QStringLiteral("B0A1"));
        // The characters are encoded, not read as hex: "1A" gives 31 and 41.
        QCOMPARE(TextToHex(QStringLiteral("1A"), codec), QStringLiteral("3141"));
        QCOMPARE(TextToHex(QString(), codec), QString());
        QCOMPARE(BytesToText(QByteArray("\x02" "12\r")), QStringLiteral("\x02" "12\r"));
    }

    void codecRoundTripsAnsiText()
    {
        const AnsiCodec codec;
        QVERIFY(codec.isValid());
        const QByteArray bytes = QByteArray::fromHex("B0A1") + "x" + QByteArray::fromHex("FF80");
        // Only the first two characters are compared, since the bytes after "x" need not decode
        // the same way under every system's table.
        QCOMPARE(codec.decode(bytes).left(2), QStringLiteral("가x"));
        QCOMPARE(codec.encode(codec.decode(bytes)), bytes);
        // The character outside the BMP becomes a single "?", not one for each half of its
        // surrogate pair.
        QCOMPARE(codec.encode(QStringLiteral("€😀")), QByteArray::fromHex("A2E6") + "?");
        // A 'p' follows each pair, so a converter that took the next byte into the pair would
        // change the result.
        QByteArray pairs; // every lead byte with every trail byte; A2 E8 is one iconv swallows
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail)
                pairs += QByteArray(1, char(lead)) + char(trail) + 'p';
        QCOMPARE(codec.encode(codec.decode(pairs)), pairs);
        // With A2 E8 decoded, the 'p' after it must still come out as its own character.
        QCOMPARE(codec.decode(QByteArray::fromHex("A2E870")).right(1), QStringLiteral("p"));
    }

    void hexToText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("want");
        QTest::newRow("pairs") << " 313233 " << "123";
        // A lone last digit is a value of its own: A is 10, so it gives "\n".
        QTest::newRow("odd last digit") << "3132A" << "12\n";
        QTest::newRow("lower case") << "6a" << "j";
        QTest::newRow("empty") << "" << "";
    }
    void hexToText()
    {
        QFETCH(QString, in);
        QFETCH(QString, want);
        QCOMPARE(HexToText(in), want);
    }

    void hexToTextRejectsNonHex()
    {
        // A blank between digits, a sign and a 0x prefix are each rejected, not skipped.
        for (const char *bad : {"3G", "31 2", "+1", "0x"}) {
            try {
                HexToText(QString::fromLatin1(bad));
                QFAIL(bad);
            } catch (const RuntimeError &e) {
                QCOMPARE(e.code(), 13);
            }
        }
    }

    void trimLeadingZeros_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("want");
        QTest::newRow("zeros cut") << "000123" << "123";
        QTest::newRow("inner zeros kept") << "0102" << "102";
        // A string of nothing but zeros is returned whole rather than emptied.
        QTest::newRow("only zeros unchanged") << "000" << "000";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no zeros") << "A0" << "A0";
    }
    void trimLeadingZeros()
    {
        QFETCH(QString, in);
        QFETCH(QString, want);
        QCOMPARE(TrimLeadingZeros(in), want);
    }
};

QTEST_GUILESS_MAIN(TestByteText)
#include "test_byte_text.moc"
