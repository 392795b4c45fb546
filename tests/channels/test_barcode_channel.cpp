// The barcode channel on a scripted port: framing, cleaning, the cut, the site rules and
// delivery of what comes out.
#include "channels/barcode_channel.h"
#include "channel_rig.h"
#include "frame_bytes.h"
#include "startup/write_log.h"

#include <QTest>

namespace {

// A channel rig for one site with a barcode channel on its scripted port; normalization is
// replaced by a spy whose output carries the prefix N:, so a typed result that starts with N: went
// through a site rule.
struct Fixture : ChannelRig {
    BarcodeChannel channel{ctx, port, delivery};

    explicit Fixture(const QString &site) : ChannelRig(site) { channel.GetNomalizeString = normalizerSpy(QStringLiteral("N:")); }
    // One receive event for `bytes` arriving in one poll.
    void read(const QByteArray &bytes)
    {
        // The whole chunk is queued before the event, so the channel finds it in its first poll.
        port.arrive(bytes);
        channel.comReadBarcode_OnComm(SerialPort::kReceive);
    }
    // The log, each line between line feeds.
    QString log() const { return u'\n' + logLines().join(u'\n') + u'\n'; }
    // The i-th normalization as type:input, or empty when there was none, so an empty expected
    // call means no site rule ran.
    QString call(int i = 0) const
    {
        return normalizeCalls.size() > i ? normalizeCalls[i].type + u':' + normalizeCalls[i].input : QString();
    }
};

// Eight digits with a CR LF inside the frame; most sites drop the CR LF, while the dizi rule keeps
// it.
const QByteArray kFrame("\x02" "12345678\r\n\x03");

} // namespace

class TestBarcodeChannel : public QObject {
    Q_OBJECT
private slots:
    void sites_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");   // what reaches the gate application, Enter as \r
        QTest::addColumn<QString>("call");    // input type + ":" + input handed to normalization
        QTest::newRow("site without rule") << "zu" << kFrame << "12345678\r" << "";
        QTest::newRow("blanks and NUL cleaned") << "zu" << QByteArray("\x02 12\x00" "34 \r\x03", 10) << "1234\r" << "";
        QTest::newRow("dizi keeps CR LF") << "dizi중앙" << kFrame << "N:12345678\r\n\r" << "BA:12345678\r\n";
        QTest::newRow("dizi QR") << "dizi" << QByteArray("\x02xseoul0universityx\x03") << "N:xseoul0universityx\r"
                                 << "MOT:xseoul0universityx";
        QTest::newRow("zera as RF") << "zera" << kFrame << "N:12345678\r" << "RF:12345678";
        // dida picks the input type from the read itself: AmM123 goes in as MOT, AM12 as BA.
        QTest::newRow("dida mm") << "dida" << QByteArray("\x02" "AmM123\x03") << "N:AmM123\r" << "MOT:AmM123";
        QTest::newRow("dida card") << "dida" << QByteArray("\x02" "AM12\x03") << "N:AM12\r" << "BA:AM12";
        QTest::newRow("duze") << "duze" << kFrame << "N:12345678\r" << "BA:12345678";
        // duz is not matched by the duze rule, because site rules compare four characters; dizi중앙
        // shows that what follows those four does not matter.
        QTest::newRow("prefix is four characters") << "duz" << kFrame << "12345678\r" << "";
        // Expected outputs: a ten-digit read becomes a zero followed by its first nine digits, a
        // shorter one is padded with zeros to ten, and a longer one passes unchanged; none of them
        // is normalized.
        QTest::newRow("우석 ten digits") << "우석대" << QByteArray("\x02" "1234567890\x03") << "0123456789\r" << "";
        QTest::newRow("우석 short") << "우석" << QByteArray("12345\x03") << "0000012345\r" << "";
        QTest::newRow("우석 long") << "우석" << QByteArray("12345678901\x03") << "12345678901\r" << "";
        QTest::newRow("only control characters") << "zu" << QByteArray("\x02\r\n\x03") << "" << "";
    }
    void sites()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, call);
        Fixture f(site);
        f.read(bytes);
        QCOMPARE(f.typed(), typed);
        // Each typed result is also shown, without its final Enter; a read that types nothing
        // shows nothing.
        QCOMPARE(f.shown, typed.isEmpty() ? QStringList() : QStringList{typed.chopped(1)});
        QCOMPARE(f.call(), call);
    }

    void barcodeCut_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("typed");
        // The cut counts from 1 on the cleaned ABCDEFGH: start 3 length 4 gives CDEF; start 7
        // length 9 is clipped to GH; start 9 is past the last of the eight characters, so nothing
        // is typed.
        QTest::newRow("cut, no site rule") << "Y" << "3" << "4" << "CDEF\r";
        QTest::newRow("cut past the end") << "Y" << "7" << "9" << "GH\r";
        QTest::newRow("cut beyond the end delivers nothing") << "Y" << "9" << "2" << "";
        // A zero length, a start that is not a number, or the switch set off each skip the cut,
        // and the duze rule then normalizes the whole read.
        QTest::newRow("length 0: site rule") << "Y" << "3" << "0" << "N:ABCDEFGH\r";
        QTest::newRow("start not a number: site rule") << "Y" << "x" << "4" << "N:ABCDEFGH\r";
        QTest::newRow("switch off") << "N" << "3" << "4" << "N:ABCDEFGH\r";
    }
    void barcodeCut()
    {
        QFETCH(QString, on);
        QFETCH(QString, start);
        QFETCH(QString, length);
        QFETCH(QString, typed);
        Fixture f(QStringLiteral("duze"));
        f.home.ctx.settings.BARCODE_CUT_YN = on;
        f.home.ctx.settings.BARCODE_CUT_START = start;
        f.home.ctx.settings.BARCODE_CUT_LENGTH = length;
        f.read("\x02 ABCDEFGH \x03");
        QCOMPARE(f.typed(), typed);
    }

    void framing_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("limit");
        // How many empty polls a read without its end waits through depends on the site.
        QTest::newRow("other sites") << "zu" << 3000;
        QTest::newRow("dizi") << "dizi" << 1000;
    }
    void framing()
    {
        QFETCH(QString, site);
        QFETCH(int, limit);
        Fixture f(site);
        // a frame split in three pieces with empty polls between them is one read
        f.port.arrive("\x02" "12", 0);
        f.port.arrive("34", 5);
        f.port.arrive("56\x03", 7);
        f.channel.comReadBarcode_OnComm(SerialPort::kReceive);
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(f.shown[0].endsWith(QLatin1String("123456")));

        // without ETX the read ends at the first empty poll after `limit` empty polls
        Fixture g(site);
        g.port.arrive("\x02" "99");
        g.channel.comReadBarcode_OnComm(SerialPort::kReceive);
        QCOMPARE(g.port.waits, limit);
        QCOMPARE(g.port.polls, limit + 1);
        QVERIFY(g.shown[0].endsWith(QLatin1String("99")));
    }

    // Frames that arrive in one chunk are reads of their own; after the end only control
    // bytes stay with the read, anything else starts the next one.
    void framesArrivingTogether_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QString>("typed");
        // A chunk that holds two ends makes two reads, each typed with its own Enter.
        QTest::newRow("two framed reads") << QByteArrayList{frameBytes("<STX>111<ETX><STX>222<ETX>")} << "111\r222\r";
        QTest::newRow("two reads without STX") << QByteArrayList{frameBytes("111<ETX>222<ETX>")} << "111\r222\r";
        QTest::newRow("a read and the start of the next")
            << QByteArrayList{frameBytes("<STX>333<ETX><STX>44"), frameBytes("4<ETX>")} << "333\r444\r";
        QTest::newRow("the start of the next without STX")
            << QByteArrayList{frameBytes("<STX>1|555<ETX>1|66"), frameBytes("6<ETX>")} << "1|555\r1|666\r";
        QTest::newRow("CR LF after the end stay") << QByteArrayList{frameBytes("<STX>555<ETX><CR><LF>")} << "555\r";
        // The second read has no end and is typed only once the empty-poll limit has passed.
        QTest::newRow("a partial without its end ends at the limit")
            << QByteArrayList{frameBytes("<STX>6<ETX><STX>77")} << "6\r77\r";
    }
    void framesArrivingTogether()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, typed);
        Fixture f(QStringLiteral("zu"));
        for (const QByteArray &chunk : chunks)
            f.port.arrive(chunk, 3);
        f.channel.comReadBarcode_OnComm(SerialPort::kReceive);
        QCOMPARE(f.typed(), typed);
    }

    void aReadEndsAtItsTerminator()
    {
        Fixture f(QStringLiteral("zu"));
        f.read(frameBytes("<STX>12<ETX>"));
        // Zero waits: reaching the end delivers at once instead of polling for more.
        QCOMPARE(f.port.waits, 0);
        QCOMPARE(f.typed(), QStringLiteral("12\r"));
    }

    void overlongReadIsNotTyped()
    {
        Fixture f(QStringLiteral("zu"));
        f.home.ctx.LogMode = LogFlag::File;
        // 5000 bytes with no end are more than a read may hold; the read is logged and dropped,
        // not typed.
        f.read(QByteArray(5000, '7'));
        QCOMPARE(f.typed(), QString());
        QVERIFY(f.log().contains(QStringLiteral("\ncomReadBarcode_OnComm: read too long [")));
        f.read(frameBytes("<STX>8<ETX>")); // the next read is itself again
        QCOMPARE(f.typed(), QStringLiteral("8\r"));
    }

    void traceLines()
    {
        Fixture f(QStringLiteral("zu"));
        f.home.ctx.LogMode = LogFlag::Trace;
        f.read(QByteArray("\x02" "A1\x03"));
        // Trace mode logs the raw read, its bytes in hex, then the result; log() wraps lines in
        // line feeds so each check matches a whole line.
        QVERIFY(f.log().contains(QStringLiteral("\nbefore Ascbuff=[\x02" "A1\x03]\n")));
        QVERIFY(f.log().contains(QStringLiteral("\nbefore Hexbuff=[02413103]\n")));
        QVERIFY(f.log().contains(QStringLiteral("\nafter buff=[A1]\n")));
        Fixture d(QStringLiteral("dizi"));
        d.home.ctx.LogMode = LogFlag::Trace;
        d.read(QByteArray("\x02" "B\x03"));
        // The dizi rule logs under its own labels, and its after line shows the normalized text.
        QVERIFY(d.log().contains(QStringLiteral("\nbefore Barcode buff=[\x02" "B\x03]\n")));
        QVERIFY(d.log().contains(QStringLiteral("\nbefore Barcode Hexbuff=[024203]\n")));
        QVERIFY(d.log().contains(QStringLiteral("\nafter buff=[N:B]\n")));
    }

    void errorsEndTheReadWithALine()
    {
        Fixture f(QStringLiteral("zu"));
        f.home.ctx.LogMode = LogFlag::File;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.read(kFrame); // window message needs "|": shown, not sent
        QCOMPARE(f.shown, QStringList{QStringLiteral("12345678")});
        // The error is the last line logged, so nothing else runs after it in that read.
        QVERIFY(f.log().endsWith(QStringLiteral("\ncomReadBarcode_OnComm: Subscript out of range\n")));

        Fixture g(QStringLiteral("duze"));
        g.home.ctx.LogMode = LogFlag::File;
        g.channel.GetNomalizeString = nullptr; // a site rule without its normalization refuses
        g.read(kFrame);
        QVERIFY(g.shown.isEmpty());
        QVERIFY(g.log().contains(QStringLiteral("\ncomReadBarcode_OnComm: ")));
    }

    void onlyTheReceiveEventReads()
    {
        Fixture f(QStringLiteral("zu"));
        f.port.arrive(kFrame);
        // Events other than kReceive must not touch the port: no poll and nothing shown, even with
        // a frame waiting.
        for (int event : {1, 3, 7, 1008})
            f.channel.comReadBarcode_OnComm(event);
        QCOMPARE(f.port.polls, 0);
        QVERIFY(f.shown.isEmpty());
    }
};

// A test main without a GUI: the channel runs with no widget or window.
QTEST_GUILESS_MAIN(TestBarcodeChannel)
#include "test_barcode_channel.moc"
