// The key dialogue with the RF reader at vu대학: return frames delivered, read frames answered
// with the card's key in an 18-byte command frame, other frames refused; and the reader key
// routine from a site's library or the built-in reference.
#include "channel_rig.h"
#include "core/runtime_error.h"
#include "frame_bytes.h"
#include "sites/vu.h"
#include "startup/write_log.h"

#include <QTest>

namespace {

struct Fixture : ChannelRig {
    explicit Fixture(const QString &site = QStringLiteral("vu대학교")) : ChannelRig(site) { ctx.LogMode = LogFlag::File; }
};

const QByteArray kReadFrame = frameBytes("<STX>\\xA0xA1B2C3D4<CR>tail<ETX>");
// The command for the reference key FFFFFFFFFFFF: 02 A1 0C, twelve 46, 03, check byte AC, 00.
const QByteArray kReferenceCommand = QByteArray::fromHex("02A10C" "464646464646464646464646" "03" "AC" "00");
#ifndef Q_OS_WIN
const char *kReferenceOutput = "vu대학 OUTPUT = [02A10C" "464646464646464646464646" "03" "AC]";
#endif

#ifdef Q_OS_WIN
// With no library named, Windows looks for the site's S1_MifareKey.dll, absent here.
constexpr bool kDefaultLibraryLooked = true;
const char *kLibraryWithoutRoutine = "kernel32.dll";
#else
constexpr bool kDefaultLibraryLooked = false;
const char *kLibraryWithoutRoutine = "libm.so.6";
#endif

quint8 xorOf(const QByteArray &bytes)
{
    quint8 x = 0;
    for (const char b : bytes)
        x ^= static_cast<quint8>(b);
    return x;
}

} // namespace

class TestRfKeyExchange : public QObject {
    Q_OBJECT
private slots:
    void frames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");       // Enter as \r
        QTest::addColumn<QByteArray>("written");  // to the RF port
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("lines");   // logging mode 1

        QTest::newRow("return frame") << frameBytes("<STX>@x2019 1234<ETX>") << "20191234\r" << QByteArray() << 0 << QStringList{};
        QTest::newRow("return frame, only byte 2 counts") << frameBytes("Q@x 77 <ETX>") << "77\r" << QByteArray() << 0 << QStringList{};
#ifdef Q_OS_WIN
        // Windows always asks for the site's library, absent here: no key, never the reference.
        QTest::newRow("read frame without the site's library") << kReadFrame << "" << QByteArray() << 0
            << QStringList{"GetMifareKey: key library not loaded [S1_MifareKey.dll: Error in loading DLL], no key sent",
                           "comReadRF_OnComm: S1_MifareKey.dll: Error in loading DLL"};
#else
        QTest::newRow("read frame answered with the key") << kReadFrame << "" << kReferenceCommand << 0
                                                          << QStringList{kReferenceOutput};
#endif
        QTest::newRow("other frame beeps") << frameBytes("<STX>\\xA2xA1B2C3D4<ETX>") << "" << QByteArray() << 1 << QStringList{};
        QTest::newRow("A0 without STX beeps") << frameBytes("x\\xA0xA1B2C3D4<ETX>") << "" << QByteArray() << 1 << QStringList{};
        QTest::newRow("one byte beeps") << frameBytes("<ETX>") << "" << QByteArray() << 1 << QStringList{};
        QTest::newRow("return frame without ETX") << frameBytes("<STX>@x2019") << "" << QByteArray() << 0
                                                  << QStringList{"comReadRF_OnComm: Invalid procedure call or argument"};
    }
    void frames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        QFETCH(int, beeps);
        QFETCH(QStringList, lines);
        Fixture f;
        f.read(bytes);
        QCOMPARE(f.typed(), typed);
        QCOMPARE(f.port.written, written);
        QCOMPARE(f.beeps, beeps);
        QCOMPARE(f.logLines(), lines);
    }

    void theCommandFrameChecksOut()
    {
        QCOMPARE(kReferenceCommand.size(), 18);
        QCOMPARE(xorOf(kReferenceCommand.left(17)), quint8(0));
        const ReaderKeyCommand c = readerKeyCommand(QStringLiteral("02A10C") + QString(24, u'0') + QStringLiteral("03"));
        QCOMPARE(c.hex, QStringLiteral("02A10C00000000000000000000000003AC"));
        QCOMPARE(c.bytes.size(), 18);
        QCOMPARE(c.bytes.back(), '\0');
        QCOMPARE(xorOf(c.bytes.left(17)), quint8(0));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, readerKeyCommand(QStringLiteral("02A10C") + QString(28, u'0') + QStringLiteral("03")));
    }

    void theCardNumberGoesToTheKeyRoutine()
    {
        Fixture f;
        f.ctx.LogMode = LogFlag::Trace;
        QByteArrayList cards;
        f.channel.mifareKey = [&cards](const QByteArray &card) {
            cards << card;
            return QByteArray("ABCDEFGHIJKL");
        };
        f.read(kReadFrame);
        QCOMPARE(cards, QByteArrayList{"A1B2C3D4"});
        // the key's bytes 41 to 4C give 0C, so the check byte is 02^A1^0C^0C^03 = A0
        QCOMPARE(f.port.written, QByteArray::fromHex("02A10C" "4142434445464748494A4B4C" "03" "A0" "00"));
        QCOMPARE(f.logLines(), (QStringList{
                                   "vu대 Hexbuff=[02A0784131423243334434" "0D7461696C03], GUBUN=160]",
                                   "vu대학 Read Hex Orgbuff=[02A0784131423243334434" "0D7461696C03]",
                                   "vu대학 Read ASCII Normbuff=[A1B2C3D4]",
                                   "vu대학 SENDSTR = [02A10C4142434445464748494A4B4C03]",
                                   "vu대학 OUTPUT = [02A10C4142434445464748494A4B4C03A0]",
                               }));
    }

    void returnFrameLines()
    {
        Fixture f;
        f.ctx.LogMode = LogFlag::Trace;
        f.read(frameBytes("<STX>@x2019 1234<ETX>"));
        QCOMPARE(f.logLines(), (QStringList{"vu대 Hexbuff=[024078323031392031323334" "03], GUBUN=64]",
                                            "vu대학 Return HEX Orgbuff=[024078323031392031323334" "03]",
                                            "vu대학 Return ASCII Normbuff=[20191234]"}));
    }

    // The site's library, named by [LOCAL] MIFARE_KEY_LIBRARY, gives the key: the card number,
    // B0 A1, a zero byte and "Z" (its check byte worked out by hand: E7).
    void theSiteLibraryGivesTheKey()
    {
        Fixture f;
        f.ctx.local.insert(QStringLiteral("MIFARE_KEY_LIBRARY"), QStringLiteral(FAKE_MIFARE_KEY_LIBRARY));
        f.read(kReadFrame);
        QCOMPARE(f.port.written, QByteArray::fromHex("02A10C4131423243334434B0A1005A03E700"));
        QCOMPARE(f.logLines(), QStringList{"vu대학 OUTPUT = [02A10C4131423243334434B0A1005A03E7]"});
    }

    // A library asked for that cannot be used sends no key at all, never the reference key.
    void aLibraryThatCannotBeUsedSendsNoKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no such file") << "/nonexistent/libkey.so";
        QTest::newRow("library without the routine") << kLibraryWithoutRoutine;
    }
    void aLibraryThatCannotBeUsedSendsNoKey()
    {
        QFETCH(QString, path);
        Fixture f;
        f.ctx.local.insert(QStringLiteral("MIFARE_KEY_LIBRARY"), path);
        f.read(kReadFrame);
        f.read(kReadFrame);
        QCOMPARE(f.port.written, QByteArray());
        QCOMPARE(f.typed(), QString());
        const QStringList lines = f.logLines();
        QCOMPARE(lines.size(), 3); // the library's line once, then each read's error
        QVERIFY2(lines[0].startsWith(QStringLiteral("GetMifareKey: key library not loaded [") + path + QStringLiteral(": ")), qPrintable(lines[0]));
        QVERIFY(lines[0].endsWith(QStringLiteral("], no key sent")));
        QVERIFY2(lines[1].startsWith(QStringLiteral("comReadRF_OnComm: ") + path + QStringLiteral(": ")), qPrintable(lines[1]));
        QCOMPARE(lines[2], lines[1]);
    }

    void loader_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("key"); // empty: nothing loaded
        QTest::addColumn<bool>("error");
        QTest::newRow("library") << FAKE_MIFARE_KEY_LIBRARY << QByteArray::fromHex("4131423243334434B0A1005A") << false;
        QTest::newRow("no such file") << "/nonexistent/libkey.so" << QByteArray() << true;
        QTest::newRow("library without the routine") << kLibraryWithoutRoutine << QByteArray() << true;
        QTest::newRow("none configured") << "" << QByteArray() << kDefaultLibraryLooked;
    }
    void loader()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, key);
        QFETCH(bool, error);
        QString why;
        const MifareKey routine = loadMifareKeyLibrary(path, why);
        QCOMPARE(routine ? routine("A1B2C3D4") : QByteArray(), key);
        QCOMPARE(!why.isEmpty(), error);
    }

    void referenceKey() { QCOMPARE(referenceMifareKey("A1B2C3D4"), QByteArray("FFFFFFFFFFFF")); }
};

QTEST_GUILESS_MAIN(TestRfKeyExchange)
#include "test_rf_key_exchange.moc"
