// Decryption of the encrypted mobile card QR codes: the built-in reference cipher (XTEA in
// counter mode, checked against XTEA's published vector) and a site's closed library loaded
// from [LOCAL] SENDEC_LIBRARY, which is never silently replaced when it cannot be loaded.
#include "identify/decrypt_qr_code.h"
#include "identify/mobile_db_checks.h"
#include "identify/reference_cipher.h"
#include "normalize_fixture.h"

#include <QTest>

namespace {

// A code for the stand-in library: each byte XORed with A7, one pad byte at the end.
QString fakeLibraryCode(const QByteArray &plain)
{
    QByteArray code = plain + 'P';
    for (char &c : code)
        c = char(c ^ 0xA7);
    return QString::fromLatin1(code.toHex());
}

} // namespace

class TestQrDecryption : public QObject {
    Q_OBJECT
private slots:
    void xteaPublishedVector()
    {
        // key 000102...0F encrypts the block 4142434445464748 to 497DF3D072612CB5; in counter
        // mode with that block as nonce, eight zero bytes come out as that block's cipher.
        const QByteArray key = QByteArray::fromHex("000102030405060708090A0B0C0D0E0F");
        QCOMPARE(referenceEncryption(key, QByteArray(8, '\0'), 0x4142434445464748ull).toHex().toUpper(),
                 QByteArray("4142434445464748497DF3D072612CB5"));
    }

    void referenceCodesRoundTrip_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::newRow("a mobile card QR") << "A,B,2019123456,3,20261205180127";
        QTest::newRow("longer than one block, odd length") << "x,y,U,1,20261205180127,tail12345";
        QTest::newRow("the longest the buffer takes") << QString(119, 'z'); // + STX, ETX, nonce: 129 bytes
    }
    void referenceCodesRoundTrip()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows decrypts with the site's Sendec.dll; the built-in cipher serves only where no DLL is loaded");
#else
        QFETCH(QString, fields);
        TempHome home;
        QCOMPARE(DecryptQrCode(home.ctx, referenceQrCode(fields, 77)), fields);
        QVERIFY(referenceQrCode(fields, 77) != referenceQrCode(fields, 78));
#endif
    }

    void theReferenceCipherRefuses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("no byte after the nonce") << "0102030405060708";
        QTest::newRow("empty") << "";
    }
    void theReferenceCipherRefuses()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows decrypts with the site's Sendec.dll; the built-in cipher serves only where no DLL is loaded");
#else
        QFETCH(QString, code);
        TempHome home;
        QCOMPARE(DecryptQrCode(home.ctx, code), QString());
#endif
    }

    void aSiteLibrary()
    {
        TempHome home;
        home.ctx.local.insert("SENDEC_LIBRARY", FAKE_SITE_LIBRARIES);
        const QByteArray plain = QByteArray("\x02" "A\x1f" "B\x1f" "U1\x1f" "2\x1f" "20261205180127\x03");
        QCOMPARE(DecryptQrCode(home.ctx, fakeLibraryCode(plain)), QString("A,B,U1,2,20261205180127"));
        QCOMPARE(DecryptQrCode(home.ctx, ""), QString()); // the library refuses
    }

    void aLibraryThatCannotBeUsedIsAnError_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing") << "/nonexistent/libsendec.so" << "ZedoriMobileCheckByDB:Error in loading DLL";
        QTest::newRow("without the routine") << FAKE_MIFARE_KEY_LIBRARY << "ZedoriMobileCheckByDB:Specified DLL function not found";
    }
    void aLibraryThatCannotBeUsedIsAnError()
    {
        QFETCH(QString, library);
        NormalizeFixture f("zo대학");
        f.ctx.local.insert("SENDEC_LIBRARY", library);
        const QString code = referenceQrCode("A,B,U1,2,20261205180127", 5);
        QCOMPARE(f.normalize("MO", code), QString());
        QTEST(f.log().join(u'\n'), "line");
    }
};

QTEST_GUILESS_MAIN(TestQrDecryption)
#include "test_qr_decryption.moc"
