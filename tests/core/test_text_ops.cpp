/*
 * Tests the text helpers: cuts by position, removal and trimming, searches, and number parsing.
 * Positions are 1-based, as substring(s, 2, 3) giving "BCD" shows. A bad position throws
 * RuntimeError code 5 with a description, and a number too big for its integer type throws code 6.
 * Single cases are gathered as rows of results and compared in one slot; error cases are lists of
 * calls, and each must throw.
 */
#include "core/runtime_error.h"
#include "core/text_ops.h"

#include <QTest>

class TestTextOps : public QObject {
    Q_OBJECT
private slots:
    void cuts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        const QString s = QStringLiteral("ABCDEF");
        QTest::newRow("substring inside") << text::substring(s, 2, 3) << QStringLiteral("BCD");
        // Start 5 with length 10 runs past the end of "ABCDEF", so only "EF" is left.
        QTest::newRow("substring past end shortened") << text::substring(s, 5, 10) << QStringLiteral("EF");
        // A start past the end gives an empty result, not an error.
        QTest::newRow("substring beyond end empty") << text::substring(s, 7, 1) << QString();
        QTest::newRow("substring to end") << text::substring(s, 4) << QStringLiteral("DEF");
        QTest::newRow("substring zero length") << text::substring(s, 1, 0) << QString();
        QTest::newRow("left longer than text") << text::left(s, 9) << s;
        QTest::newRow("right") << text::right(s, 2) << QStringLiteral("EF");
        QTest::newRow("right longer than text") << text::right(s, 9) << s;
        QTest::newRow("remove in order") << text::remove(QStringLiteral("\x02" "1\r2\n3\x03"),
                                                         {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\x03")})
                                         << QStringLiteral("\x02" "123");
        // Each string is removed from the whole text in list order. Removing "X" from "aXbb" gives
        // "abb", and only then does "ab" match, leaving "b".
        QTest::newRow("remove text made by an earlier removal") << text::remove(QStringLiteral("aXbb"), {QStringLiteral("X"), QStringLiteral("ab")})
                                                                << QStringLiteral("b");
        // Only spaces are cut: the tab and the carriage return stay.
        QTest::newRow("trim spaces only") << text::trim(QStringLiteral("  \t12 \r ")) << QStringLiteral("\t12 \r");
    }
    void cuts()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void badPositionsAreRuntimeErrors()
    {
        const QString s = QStringLiteral("ABC");
        // Each call must throw code 5: start 0 with or without a length, a negative length, and a
        // negative count for left or right.
        for (auto call : std::initializer_list<std::function<void()>>{
                 [&] { text::substring(s, 0, 1); }, [&] { text::substring(s, 1, -1); },
                 [&] { text::substring(s, 0); }, [&] { text::left(s, -1); }, [&] { text::right(s, -2); }}) {
            try {
                call();
                QFAIL("no error");
            } catch (const RuntimeError &e) {
                QCOMPARE(e.code(), 5);
                QVERIFY(!e.description().isEmpty());
            }
        }
    }

    void find()
    {
        const QString s = QStringLiteral("a\x03" "b\x03");
        // Positions are 1-based, so the first \x03 in "a\x03b\x03" is at 2 and the last is at 4.
        QCOMPARE(text::find(s, QStringLiteral("\x03")), 2);
        QCOMPARE(text::findLast(s, QStringLiteral("\x03")), 4);
        // The search is case-sensitive, so "A" is not found in the text and the result is 0.
        QCOMPARE(text::find(s, QStringLiteral("A")), 0);
        QCOMPARE(text::findLast(QString(), QStringLiteral("x")), 0);
    }

    void number_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<double>("want");
        QTest::newRow("plain") << "9" << 9.0;
        QTest::newRow("leading number only") << "12ab34" << 12.0;
        // Blanks and tabs between digits are skipped: " 1 2\t3" reads as 123.
        QTest::newRow("blanks inside digits") << " 1 2\t3" << 123.0;
        QTest::newRow("hex") << "&H9" << 9.0;
        QTest::newRow("hex lower case") << "&hff" << 255.0;
        // &HFFFF gives -1, read as a signed 16-bit value, while &H10000 below gives 65536.
        QTest::newRow("hex FFFF is 16-bit") << "&HFFFF" << -1.0;
        QTest::newRow("hex 32-bit") << "&H10000" << 65536.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign and fraction") << "-2.5x" << -2.5;
        QTest::newRow("exponent") << "1E3" << 1000.0;
        // An "e" with no digits after it ends the number, so "7e" is 7.
        QTest::newRow("dangling exponent") << "7e" << 7.0;
        // Only ASCII digits count, so full-width digits give 0.
        QTest::newRow("full-width digits are no number") << "１２" << 0.0;
    }
    void number()
    {
        QFETCH(QString, in);
        QFETCH(double, want);
        QCOMPARE(text::number(in), want);
    }

    void number16OutOfRangeFallsBack()
    {
        QCOMPARE(text::number16(QStringLiteral("32767")), qint16(32767));
        QCOMPARE(text::number16(QStringLiteral("-32768")), qint16(-32768));
        // 32768 does not fit in 16 bits, so the fallback comes back: 0 by default, or the 3 passed
        // in the next call.
        QCOMPARE(text::number16(QStringLiteral("32768")), qint16(0));
        QCOMPARE(text::number16(QStringLiteral("99999999999"), 3), qint16(3));
        // Halves round to even: 8.5 gives 8 and 9.5 gives 10.
        QCOMPARE(text::number16(QStringLiteral("8.5")), qint16(8));
        QCOMPARE(text::number16(QStringLiteral("9.5")), qint16(10));
        QCOMPARE(text::toInt32(2147483647.4), 2147483647);
        // -2.5 rounds to the even -2.
        QCOMPARE(text::toInt32(-2.5), -2);
        for (auto convert : std::initializer_list<std::function<void()>>{
                 [] { text::toInt16(32767.5); }, [] { text::toInt32(2147483648.0); }, [] { text::toInt32(qQNaN()); }}) {
            try {
                convert();
                QFAIL("no overflow");
            } catch (const RuntimeError &e) {
                QCOMPARE(e.code(), 6);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextOps)
#include "test_text_ops.moc"
