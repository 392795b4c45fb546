// The RF frames decoded by position, read by read without a port: what each site's decode
// makes of its frame, and the reads whose cut fails for want of a terminator.
#include "core/ansi_codec.h"
#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "frame_bytes.h"
#include "sites/registry.h"
#include "startup/settings.h"

#include <QTest>

namespace {

// What the RF rule of `site` decodes from `read`.
QString decoded(const QString &site, const ReadBuffer &read)
{
    // A default Settings with only LIB_NAME set is enough for routeFor to pick the site's rule
    // from rfRoutes.
    Settings settings;
    settings.LIB_NAME = site;
    const AnsiCodec codec;
    // Only the text is returned; a failed cut throws out of here to the catch in decode().
    return routeFor(rfRoutes(), settings).rule->decode({read, settings, codec}).text;
}

// 100 bytes: `first`, 17 bytes of filler, the 15 bytes at 19 to 33, then filler.
QByteArray jeonjuRead(char first, const QByteArray &number)
{
    // 1 + 17 + 15 + 67 = 100 bytes, so `number` sits at indexes 18 to 32 counting from zero.
    return first + QByteArray(17, 'x') + number + QByteArray(67, 'y');
}

// Expected id for rows whose decode throws instead of returning text.
const char *kFails = "<fails>";

} // namespace

class TestRfDecode : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("id"); // kFails: the cut fails and the read is dropped

        // Nine header bytes, the length 08, eight characters taken, and the two bytes before the
        // ETX put in front: AB + 20231234.
        QTest::newRow("zu") << "zu" << frameBytes("HHHHHHHHH082023123400000AB<ETX>") << "AB20231234";
        QTest::newRow("zu NUL in the number") << "zu" << frameBytes("HHHHHHHHH08<NUL>2023123400000AB<ETX>") << "AB20231234";
        // Length 04 takes 12<ETX>4, an ETX inside the data; the literal is split so the hex escape
        // does not swallow the 4.
        QTest::newRow("zu cuts at the last ETX") << "zu" << frameBytes("HHHHHHHHH0412<ETX>4000000000CD<ETX>") << "CD12\x03" "4";
        QTest::newRow("zu without ETX") << "zu" << frameBytes("HHHHHHHHH082023123400000AB") << kFails;
        QTest::newRow("zu empty read") << "zu" << QByteArray() << kFails;
        // A length of -1 fails with the same error as a missing ETX.
        QTest::newRow("zu negative length") << "zu" << frameBytes("HHHHHHHHH-12023123400000AB<ETX>") << kFails;

        QTest::newRow("03") << "03" << frameBytes("<STX>12345678<NUL><NUL><ETX>") << "12345678";
        QTest::newRow("03 keeps CR") << "03" << frameBytes("<STX>1234<CR><ETX>") << "1234\r";
        QTest::newRow("미니") << "미니" << frameBytes("<STX>*12345678*<ETX>") << "12345678";
        QTest::newRow("0D") << "0D" << frameBytes("<STX>12345678<ETX><CR><LF>") << "12345678";
        QTest::newRow("0D empty") << "0D" << frameBytes("<STX><CR>") << "";

        // The eight characters after STX R are read as pairs 1A 2B 3C 4D and given back in reverse
        // pair order.
        QTest::newRow("성남") << "성남" << frameBytes("<STX>R1A2B3C4D<ETX><CR>") << "4D3C2B1A";
        // With 11, 7 and 9 characters one is left over, and these rows fix the output the rule
        // gives for them.
        QTest::newRow("성남 odd length 11") << "성남" << frameBytes("<STX>RABCDEFGHIJK<ETX><CR>") << "JKHIFGDEBCAB";
        QTest::newRow("성남 odd length 7") << "성남" << frameBytes("<STX>RABCDEFG<ETX><CR>") << "FGDEBCAB";
        QTest::newRow("성남 odd length 9") << "성남" << frameBytes("<STX>RABCDEFGHI<ETX><CR>") << "HIFGDEBC";
        QTest::newRow("성남 one character") << "성남" << frameBytes("<STX>RA<ETX><CR>") << "";
        QTest::newRow("성남 without STX: from position 2") << "성남" << frameBytes("xABCD<ETX><CR>") << "CDAB";
        QTest::newRow("성남 without ETX") << "성남" << frameBytes("<STX>R1A2B3C4D<CR>") << kFails;

        // First byte 2 is STX; the 15 bytes at positions 19 to 33 come back whole.
        QTest::newRow("전주") << "전주" << jeonjuRead(2, "123456789012345") << "123456789012345";
        // Blanks, control bytes and NUL around the digits are dropped, leaving the nine digits.
        QTest::newRow("전주 padding") << "전주" << jeonjuRead(2, frameBytes("<SP><CR>123456789<NUL><ETX><LF><STX>")) << "123456789";
        // Without STX first the rule gives empty text instead of failing.
        QTest::newRow("전주 without STX first") << "전주" << jeonjuRead('x', "123456789012345") << "";
        // 1 + 17 bytes come before 1234, so a read that stops short of 33 bytes gives what lies
        // from position 19 on.
        QTest::newRow("전주 short read") << "전주" << frameBytes("<STX>xxxxxxxxxxxxxxxxx1234") << "1234";

        // 8 header bytes and 15 digits fill bytes 9 to 23; byte 24, A, is appended as its hex 41.
        QTest::newRow("서울") << "서울" << frameBytes("HHHHHHHH000012345678901A<CR>") << "00001234567890141";
        // The NULs are dropped, yet A is still byte 24 and still given as hex.
        QTest::newRow("서울 NULs between digits") << "서울" << frameBytes("HHHHHHHH000<NUL>1234<NUL>5678<NUL>9A<CR>") << "00012345678941";
        // A byte 24 of 0xB0 comes out as the two hex digits B0.
        QTest::newRow("서울 byte 24 of 128 or more") << "서울" << frameBytes("HHHHHHHH000012345678901\\xB0<CR>") << "000012345678901B0";
        // Under 24 bytes no byte is turned to hex, and the text after the header keeps its CR.
        QTest::newRow("서울 shorter than 24 bytes") << "서울" << frameBytes("HHHHHHHH12345<CR>") << "12345\r";

        // 4 + 14 + x + ETX + CR = 21 bytes; the 14 characters after the header are the id.
        QTest::newRow("KD 21 bytes") << "KD" << frameBytes("HHHH12345678901234x<ETX><CR>") << "12345678901234";
        QTest::newRow("KD 21 bytes, NUL becomes space") << "KD" << frameBytes("HHHH1234567890123<NUL>x<ETX><CR>") << "1234567890123 ";
        // The 13-byte form has a 3-byte header and 8 characters.
        QTest::newRow("KD 13 bytes") << "KD" << frameBytes("HHH12345678<ETX><CR>") << "12345678";
        QTest::newRow("KD 21 bytes, ETX first") << "KD" << frameBytes("<ETX>HHHH12345678901234x<CR>") << kFails;
        QTest::newRow("KD without ETX") << "KD" << frameBytes("HHH12345678<CR>") << kFails;
    }
    void decode()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, id);
        // The read carries all three forms a decode may use: raw bytes, their text and their hex.
        const ReadBuffer read{bytes, BytesToText(bytes), BytesToHex(bytes)};
        try {
            QCOMPARE(decoded(site, read), id);
        } catch (const RuntimeError &e) {
            // Reached only on a throw, so the row must expect failure and the error must be
            // invalidArgument.
            QCOMPARE(kFails, id);
            QCOMPARE(e.code(), RuntimeError::invalidArgument().code());
        }
    }
};

QTEST_GUILESS_MAIN(TestRfDecode)
#include "test_rf_decode.moc"
