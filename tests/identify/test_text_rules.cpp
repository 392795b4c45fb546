// The site rules that work on the read's text alone, site by site and input type by input
// type, and what every call shares: the entry and exit lines, the error handler, the
// default rule and the time-check message cleared at entry.
#include "normalize_fixture.h"

#include <QTest>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a site name, an input type, the read, the raw hex dump argument, the expected
    // result and what the read argument holds afterwards; only the vevo rows fill raw.
    void rules_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("after"); // the first argument afterwards

        // the clock stands at 2026-12-05 18:01:27, MOBILE_CHECK is 30
        const QString vodoQr = "ABCDEFGHIJKLMN123456789012";
        // vodoQr is 14 letters then 12 digits. The stamp 20261205180100 after it is 27 s old, so
        // the 12 digits come back and the frame is stripped from the argument.
        QTest::newRow("vodo QR in time") << "vodo" << "MOT" << STX + vodoQr + "20261205180100X" + ETX << ""
                                         << "123456789012" << vodoQr + "20261205180100X";
        // The site name vodo대 gets the vodo rule too.
        QTest::newRow("vodo QR 31 s old") << "vodo대" << "MOT" << vodoQr + "20261205180056X" << ""
                                          << "Mobile Time Exceed" << vodoQr + "20261205180056X";
        QTest::newRow("vodo card") << "vodo" << "BA" << "123" << "" << "" << "123";
        // The hex pairs between STX and ETX are decoded; the row expects 00012 in the argument and
        // 12 returned.
        QTest::newRow("viru card") << "viru" << "RF" << STX + "30303031323334" + ETX << "" << "12" << "00012";
        QTest::newRow("viru barcode") << "viru" << "BA" << "30" << "" << "" << "30";
        // A G among the hex digits gives an empty result, though the frame is still stripped from
        // the argument.
        QTest::newRow("viru not hex") << "viru" << "RF" << STX + "3G31" + ETX << "" << "" << "3G31";
        // S0 codes keep the eight digits after their third character, EM codes are only trimmed,
        // and the others keep their run of digits.
        QTest::newRow("zera QR S0") << "zera" << "MO" << "S0X12345678ZZ" + CR + LF << "" << "12345678" << "12345678";
        QTest::newRow("zera QR EM stays whole") << "zera" << "MO" << "EM 123 " + CR << "" << "EM 123" << "EM 123";
        QTest::newRow("zera QR other") << "zera" << "MO" << "AB 1234567890XYZ" << "" << "1234567890" << "1234567890";
        QTest::newRow("zera card") << "zera" << "RF" << "ABC 123456789ZZ" << "" << "123456789" << "123456789";
        QTest::newRow("zera barcode") << "zera" << "BA" << "ABC" << "" << "" << "ABC";
        // The digits between the two leading letters and ETX come back; the next row, without ETX,
        // returns empty and leaves the argument as read.
        QTest::newRow("zuvo card") << "zuvo" << "RF" << "AB12345" + ETX + "99" << "" << "12345" << "12345";
        QTest::newRow("zuvo card without ETX") << "zuvo" << "RF" << "AB12345" << "" << "" << "AB12345";
        QTest::newRow("zuvo barcode") << "zuvo" << "BA" << STX + "1" << "" << STX + "1" << STX + "1";
        // duze drops the last character of a barcode but returns a QR as is; neither case changes
        // the argument.
        QTest::newRow("duze barcode") << "duze" << "BA" << "123456X" << "" << "123456" << "123456X";
        QTest::newRow("duze QR") << "duze" << "MOT" << "123456X" << "" << "123456X" << "123456X";
        const QString vazeHead = "SYxxxxxxxxxxxxxxx"; // 17 characters before the stamp
        // A stamp ten minutes ahead still passes, so vaze checks only the past. The text after the
        // five characters that follow the stamp is trimmed to USER1234 and also replaces the
        // argument.
        QTest::newRow("vaze QR from the future") << "vaze" << "MOT" << vazeHead + "20261205181127xxxxx USER1234 " << ""
                                                 << "USER1234" << "USER1234";
        // On failure vaze writes the message into the argument too.
        QTest::newRow("vaze QR 31 s old") << "vaze" << "MOT" << vazeHead + "20261205180056xxxxxUSER1234" << ""
                                          << "Mobile Time Exceed" << "Mobile Time Exceed";
        QTest::newRow("vaze barcode") << "vaze" << "BA" << "X" << "" << "X" << "X";
        QTest::newRow("dado card") << "dado" << "RF" << STX + " AB123" + NUL + ETX + "77" << "" << "123" << "123";
        QTest::newRow("dado barcode") << "dado" << "BA" << STX + "AB123" + ETX << "" << "AB123" << "AB123";
        // Without ETX, dado clears the argument as well as the result.
        QTest::newRow("dado card without ETX") << "dado" << "RF" << "AB123" << "" << "" << "";
        // The card comes from the raw dump, not from the input, which stays x; the barcode row
        // ignores the dump.
        QTest::newRow("vevo card from the hex dump") << "vevo" << "RF" << "x" << "0231323334353637" << "33343536" << "x";
        QTest::newRow("vevo barcode") << "vevo" << "BA" << "x" << "0231323334353637" << "x" << "x";
        QTest::newRow("other site") << "zu" << "RF" << STX + "1" << "" << STX + "1" << STX + "1";
        QTest::newRow("two-character name") << "서울" << "BA" << "1" << "" << "1" << "1";
        QTest::newRow("dizi after three blanks") << "   dizi" << "BA" << "1" << "" << "1" << "1";
        // The names compare case-sensitively: VIRU gets no rule, so 31 is not decoded as it would
        // be for viru.
        QTest::newRow("viru compared case-sensitively") << "VIRU" << "RF" << "31" << "" << "31" << "31";
    }
    void rules()
    {
        QFETCH(QString, site);
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QString, raw);
        NormalizeFixture f(site);
        QTEST(f.normalize(type, input, raw), "result");
        QTEST(f.after, "after");
    }

    void traceLinesAroundTheCall()
    {
        NormalizeFixture f("duze");
        f.ctx.LogMode = 9;
        QCOMPARE(f.normalize("BA", "12X"), QString("12"));
        // At LogMode 9 the call writes just two lines: an entry line with input and type, and an
        // exit line with the result.
        QCOMPARE(f.log(), QStringList({"GetNomalizeString: InPutStr=[12X], inputType=[BA]", "GetNomalizeString: ReturnStr=[12]"}));
    }

    void theWindowsTestCall()
    {
        NormalizeFixture f("duze");
        f.ctx.LogMode = 9;
        // normalizationTestCall sends the fixed BA read 5151401, and duze's barcode rule drops its
        // last character.
        normalizationTestCall(f.ctx);
        QCOMPARE(f.log(), QStringList({"GetNomalizeString: InPutStr=[5151401], inputType=[BA]",
                                       "GetNomalizeString: ReturnStr=[515140]"}));
    }

    void anErrorIsLoggedAndTheResultIsEmpty()
    {
        NormalizeFixture f("zuvo");
        f.ctx.LogMode = 9;
        // A zuvo card without ETX takes the error path: the error text is kept in LastErrorText
        // and logged in place of the exit line.
        QCOMPARE(f.normalize("RF", "no end"), QString());
        QCOMPARE(f.ctx.LastErrorText, QString("Invalid procedure call or argument"));
        QCOMPARE(f.log(), QStringList({"GetNomalizeString: InPutStr=[no end], inputType=[RF]",
                                       "GetNomalizeString: Invalid procedure call or argument"}));
    }

    void vodoLogsTheStampOfAFailedCheck()
    {
        NormalizeFixture f("vodo");
        f.ctx.LogMode = 9;
        // The stamp is an hour old; the failing check logs it together with the 12-digit ID taken
        // before it.
        f.normalize("MOT", "ABCDEFGHIJKLMN12345678901220261205170000X");
        QVERIFY(f.log().contains("MobTimeCheck: timeStr=[20261205170000], tmpId=[123456789012]"));
        QVERIFY(f.log().contains("GetNomalizeString: ReturnStr=[Mobile Time Exceed]"));
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "test_text_rules.moc"
