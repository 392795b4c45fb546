// The RF channel on a scripted port: what each site's rule makes of a read, framing per rule, the rules
// that hand the read to site normalization, serial forwarding, the tail and the error path.
#include "channel_rig.h"
#include "frame_bytes.h"
#include "startup/write_log.h"

#include <QTest>

namespace {

struct Fixture : ChannelRig {
    // Each fixture's normalization is the spy that puts "N:" in front of what it is handed.
    explicit Fixture(const QString &site) : ChannelRig(site) { channel.normalizer = normalizerSpy(QStringLiteral("N:")); }
    // The normalization calls as type:input:raw, one per line.
    QString calls() const { return ChannelRig::calls(true); }
};

// STX, eight digits, CR, ETX: the generic rule reduces it to the digits.
const QByteArray kPlain = frameBytes("<STX>12345678<CR><ETX>");

} // namespace

class TestRfChannel : public QObject {
    Q_OBJECT
private slots:
    // What a read delivers at each site and what the site normalization is handed.
    void dispatch_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed"); // Enter as \r
        QTest::addColumn<QString>("calls"); // type:input:raw per normalization call

        // The two digits after the nine-character header give how many digits follow (08 takes
        // 20231234, 02 in the lines rows takes 12), and the two characters before ETX go in front.
        QTest::newRow("zu") << "zu" << frameBytes("HHHHHHHHH082023123400000AB<ETX>") << "AB20231234\r" << "";
        // The earlier ETX is passed over, so the characters before the last ETX are the ones put
        // in front.
        QTest::newRow("zu cuts at the last ETX of the poll")
            << "zu" << frameBytes("HHHHHHHHH0820231234<ETX>0000AB<ETX>") << "AB20231234\r" << "";
        // The NULs are dropped along with STX and ETX.
        QTest::newRow("03") << "03" << frameBytes("<STX>12345678<NUL><NUL><ETX>") << "12345678\r" << "";
        QTest::newRow("미니") << "미니" << frameBytes("<STX>*12345678*<ETX>") << "12345678\r" << "";
        QTest::newRow("0D") << "0D" << frameBytes("<STX>12345678<ETX><CR><LF>") << "12345678\r" << "";
        // After the R, the two-character groups come out in reverse order: 1A 2B 3C 4D becomes
        // 4D3C2B1A.
        QTest::newRow("성남") << "성남" << frameBytes("<STX>R1A2B3C4D<ETX><CR>") << "4D3C2B1A\r" << "";
        // 전주 skips STX and 17 characters and takes the next 15; the 100 bytes here go past its
        // 60-byte stop, shown in the framingLimit rows.
        QTest::newRow("전주") << "전주" << frameBytes("<STX>xxxxxxxxxxxxxxxxx123456789012345").append(67, 'y')
                            << "123456789012345\r" << "";
        // After the eight-character header come fifteen digits, then the last character as its hex
        // code: 'A' becomes 41.
        QTest::newRow("서울") << "서울" << frameBytes("HHHHHHHH000012345678901A<CR>") << "00001234567890141\r" << "";
        QTest::newRow("zera takes 서울") << "zera" << frameBytes("HHHHHHHH000012345678901A<CR>") << "00001234567890141\r" << "";
        QTest::newRow("dizi takes 서울") << "dizi" << frameBytes("HHHHHHHH000012345678901A<CR>") << "00001234567890141\r" << "";
        // zare hands normalization the raw read with STX and CR, and types the spy's result, CR
        // included, followed by Enter.
        QTest::newRow("zare normalizes") << "zare" << frameBytes("<STX>1234<CR>") << "N:\x02" "1234\r\r" << "RF:\x02" "1234\r:";
        // KD skips four characters and takes fourteen digits, leaving out the byte before ETX.
        QTest::newRow("KD") << "KD" << frameBytes("HHHH12345678901234x<ETX><CR>") << "12345678901234\r" << "";
        // A byte after ETX still leaves the same fourteen digits.
        QTest::newRow("KD counts the byte after ETX") << "KD" << frameBytes("HHHH12345678901234x<ETX>7")
                                                      << "12345678901234\r" << "";
        // 광운 hands normalization the whole frame, ETX included, and types its result as it is.
        QTest::newRow("광운 normalizes") << "광운" << frameBytes("<STX>1234<ETX>") << "N:\x02" "1234\x03\r" << "RF:\x02" "1234\x03:";
        QTest::newRow("generic vodo") << "vodo" << kPlain << "12345678\r" << "";
        QTest::newRow("vuvu takes the generic rule") << "vuvu" << kPlain << "12345678\r" << "";
        // The generic rule drops SOH, NUL and LF as well.
        QTest::newRow("generic drops SOH") << "vodo" << frameBytes("<SOH>12<NUL>34<LF><ETX>") << "1234\r" << "";
        // These sites normalize the raw frame first; cleaning then strips its control bytes from
        // the spy's result.
        QTest::newRow("viru normalizes before cleaning") << "viru" << kPlain << "N:12345678\r" << "RF:\x02" "12345678\r\x03:";
        QTest::newRow("을지") << "을지대" << kPlain << "N:12345678\r" << "RF:\x02" "12345678\r\x03:";
        QTest::newRow("dida") << "dida" << kPlain << "N:12345678\r" << "RF:\x02" "12345678\r\x03:";
        QTest::newRow("zuvo") << "zuvo" << kPlain << "N:12345678\r" << "RF:\x02" "12345678\r\x03:";
        // vevo also passes the uppercase hex dump of the raw read as the third value.
        QTest::newRow("vevo hands the hex dump") << "vevo" << frameBytes("<STX>123<CR><ETX>") << "N:123\r"
                                                 << "RF:\x02" "123\r\x03:023132330D03";
        // A read of control bytes alone types and shows nothing.
        QTest::newRow("only control characters") << "vodo" << frameBytes("<STX><CR><ETX>") << "" << "";
    }
    void dispatch()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, calls);
        Fixture f(site);
        f.read(bytes);
        QCOMPARE(f.typed(), typed);
        // What is shown is the typed text without its trailing Enter.
        QCOMPARE(f.shown, typed.isEmpty() ? QStringList() : QStringList{typed.chopped(1)});
        QCOMPARE(f.calls(), calls);
        // Forwarding is off unless PORT_FORWARD_YN is set, so nothing goes to the other port.
        QVERIFY(f.forwardPort.written.isEmpty());
    }

    void forwardingSendsTheGenericResultToTheMobilePort_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("forwarded");
        QTest::newRow("unchanged, control characters included") << "vodo" << kPlain;
        QTest::newRow("after normalization") << "viru" << QByteArray("N:") + kPlain;
        // Bytes of 128 or more are forwarded as they came, not re-encoded.
        QTest::newRow("a byte of 128 or more stays itself") << "vodo" << frameBytes("<STX>\\xB0\\xA1<ETX>");
    }
    void forwardingSendsTheGenericResultToTheMobilePort()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, forwarded);
        Fixture f(site);
        f.ctx.settings.PORT_FORWARD_YN = QStringLiteral("Y");
        f.ctx.LogMode = LogFlag::Trace;
        // viru is fed the plain frame, and the spy's "N:" shows up in what is forwarded.
        f.read(site == QLatin1String("viru") ? kPlain : forwarded);
        QCOMPARE(f.forwardPort.written, forwarded);
        QVERIFY(f.shown.isEmpty());
        QCOMPARE(f.typed(), QString());
        // A forwarded read skips the After RF trace line.
        QVERIFY(!f.log().contains(QStringLiteral("After RF buff")));
    }

    void forwardingLeavesTheSiteRulesAlone()
    {
        // zu's own rule still types its result with forwarding on.
        Fixture f(QStringLiteral("zu"));
        f.ctx.settings.PORT_FORWARD_YN = QStringLiteral("Y");
        f.read(frameBytes("HHHHHHHHH082023123400000AB<ETX>"));
        QCOMPARE(f.typed(), QStringLiteral("AB20231234\r"));
        QVERIFY(f.forwardPort.written.isEmpty());
    }

    void aVuSiteOtherThanVuUniversityReadsNothing()
    {
        Fixture f(QStringLiteral("vu"));
        f.read(kPlain);
        // The vu site never polls its port.
        QCOMPARE(f.port.polls, 0);
        QVERIFY(f.shown.isEmpty());
        QCOMPARE(f.typed(), QString());
    }

    void onlyTheReceiveEventReads()
    {
        Fixture f(QStringLiteral("vodo"));
        f.ctx.LogMode = LogFlag::Trace;
        f.port.arrive(kPlain);
        // None of these is the receive event: no poll happens and nothing is logged, even in trace
        // mode.
        for (int event : {1, 3, 4, 5, 6, 1001, 1004, 1006, 1008, 1009, 1010, 1011})
            f.channel.onComm(event);
        QCOMPARE(f.port.polls, 0);
        QVERIFY(f.shown.isEmpty());
        QCOMPARE(f.logLines(), QStringList());
    }

    // The empty-poll limit of each rule: a read without its end is taken as it is after it.
    void framingLimit_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("beeps");
        // A read with no end is typed as it is once the 1000 waits are over.
        QTest::newRow("generic") << "vodo" << QByteArray("1234") << 1000 << "1234\r" << 0;
        // 60 bytes: STX, 17 x, seven digits and 35 y; the fifteen characters after the skip run
        // into the y's.
        QTest::newRow("전주 stops after 60 bytes") << "전주" << frameBytes("<STX>xxxxxxxxxxxxxxxxx1234567").append(35, 'y')
                                                   << 1000 << "1234567yyyyyyyy\r" << 0;
        // 원광 waits 2000 times and then drops the read with one beep.
        QTest::newRow("원광 drops the read with a beep") << "원광" << frameBytes("xx<SI>201912340") << 2000 << "" << 1;
        // Even an empty event waits out the limit and beeps.
        QTest::newRow("원광 empty event") << "원광" << QByteArray() << 2000 << "" << 1;
    }
    void framingLimit()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(int, limit);
        QFETCH(QString, typed);
        QFETCH(int, beeps);
        Fixture f(site);
        f.read(bytes);
        QCOMPARE(f.port.waits, limit);
        QCOMPARE(f.typed(), typed);
        QCOMPARE(f.beeps, beeps);
    }

    void framesArrivingTogetherAreReadsOfTheirOwn()
    {
        Fixture f(QStringLiteral("03"));
        // Two frames in one poll are typed as two results, each with its own Enter.
        f.read(frameBytes("<STX>111<ETX><STX>222<ETX>"));
        QCOMPARE(f.typed(), QStringLiteral("111\r222\r"));
        Fixture generic(QStringLiteral("vodo"));
        generic.port.arrive(frameBytes("1|777<CR>1|88"));
        // The rest of the second frame comes three polls later and is still joined to its start,
        // not to the first read.
        generic.port.arrive(frameBytes("8<CR>"), 3);
        generic.channel.onComm(SerialPort::kReceive);
        QCOMPARE(generic.typed(), QStringLiteral("1|777\r1|888\r"));
    }

    void errorsEndTheReadWithALine_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("zu without ETX") << "zu" << QByteArray("HHHHHHHHH0820231234")
                                        << "comReadRF_OnComm: Invalid procedure call or argument";
        QTest::newRow("zu empty event") << "zu" << QByteArray() << "comReadRF_OnComm: Invalid procedure call or argument";
        // KD needs its ETX; CR alone gives the same error.
        QTest::newRow("KD without ETX") << "KD" << frameBytes("HHH12345678<CR>") << "comReadRF_OnComm: Invalid procedure call or argument";
        // In locker mode a copy-data result needs "|", and "12345678" has none.
        QTest::newRow("copy-data result without |") << "vodo" << kPlain << "comReadRF_OnComm: Subscript out of range";
    }
    void errorsEndTheReadWithALine()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        Fixture f(site);
        f.ctx.LogMode = LogFlag::File;
        // Locker mode is on for every row, so a success would send copy data; an error sends
        // nothing and types nothing.
        f.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.read(bytes);
        QCOMPARE(f.logLines().last(), line);
        QVERIFY(f.copyData.sent.isEmpty());
        QCOMPARE(f.typed(), QString());
    }

    void withoutNormalizationTheReadIsRefused()
    {
        Fixture f(QStringLiteral("광운"));
        f.ctx.LogMode = LogFlag::File;
        // Without normalization the 광운 rule refuses the read and logs a line under its handler's
        // name.
        f.channel.normalizer = nullptr;
        f.read(kPlain);
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.logLines().last().startsWith(QStringLiteral("comReadRF_OnComm: ")));
    }

    // Lines written in every logging mode, and the detailed ones of mode 9.
    void lines_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("zu in every mode") << "zu" << 1 << frameBytes("HHHHHHHHH021200000000000AB<ETX>")
                                          << QStringList{"zu before buff=[HHHHHHHHH021200000000000AB\x03]", "zu after buff=[AB12]"};
        QTest::newRow("성남") << "성남" << 1 << frameBytes("<STX>R1A2B<ETX><CR>")
                              << QStringList{"성남 before buff=[\x02R1A2B\x03 ]", "성남 after buff=[2B1A]"};
        QTest::newRow("미니") << "미니" << 1 << frameBytes("<STX>*1*<ETX>")
                              << QStringList{"미니 before buff=[\x02*1*\x03]", "미니 after buff=[1]"};
        // The generic rule writes its lines only in the detailed mode.
        QTest::newRow("generic mode 1 writes nothing") << "vodo" << 1 << kPlain << QStringList{};
        QTest::newRow("generic") << "vodo" << 9 << frameBytes("<STX>12<CR>")
                                 << QStringList{"Before RF buff=[\x02" "12 ]", "After RF buff=[12]"};
        QTest::newRow("광운") << "광운" << 9 << frameBytes("<STX>12<CR>")
                              << QStringList{"before buff=[\x02" "12 ]", "광운: Before RF buff=[\x02" "12 ]",
                                             "광운: After RF buff=[N:\x02" "12 ]"};
        QTest::newRow("KD") << "KD" << 9 << frameBytes("HHH12<ETX>")
                            << QStringList{"before buff=[HHH12\x03]", "KD: Before RF buff=[HHH12\x03]", "KD: After RF buff=[12]"};
        QTest::newRow("zare") << "zare" << 9 << frameBytes("12<CR>")
                              << QStringList{"before buff=[12 ]", "after buff=[N:12 ]"};
        QTest::newRow("서울") << "서울" << 9 << frameBytes("HHHHHHHH1<CR>")
                              << QStringList{"before buff=[HHHHHHHH1 ]", "after buff=[1 ]"};
        // An empty read writes no lines at all, and a lone CR writes only the before line.
        QTest::newRow("서울 empty read: no lines") << "서울" << 9 << QByteArray() << QStringList{};
        QTest::newRow("서울 CR alone: no after line") << "서울" << 9 << frameBytes("<CR>") << QStringList{"before buff=[ ]"};
        // 전주 logs the read as ASCII and as uppercase hex, then the fifteen characters it takes.
        QTest::newRow("전주") << "전주" << 9 << frameBytes("<STX>xxxxxxxxxxxxxxxxx1").append(82, 'y')
                              << QStringList{"전주 before Ascbuff=[\x02xxxxxxxxxxxxxxxxx1" + QString(82, u'y') + u']',
                                             "전주 before Hexbuff=[02" + QByteArray(17, 'x').toHex().toUpper() + "31" +
                                                 QByteArray(82, 'y').toHex().toUpper() + ']',
                                             "전주 after buff=[1yyyyyyyyyyyyyy]"};
        // Without STX, 전주 writes nothing.
        QTest::newRow("전주 without STX: no lines") << "전주" << 9 << QByteArray(100, 'x') << QStringList{};
    }
    void lines()
    {
        QFETCH(QString, site);
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        Fixture f(site);
        f.ctx.LogMode = static_cast<qint16>(mode);
        f.read(bytes);
        QStringList logged = f.logLines();
        // The spy's own log lines are removed, so only the channel's lines are compared.
        logged.removeIf([](const QString &l) { return l.startsWith(QLatin1String("GetNomalizeString")); });
        QCOMPARE(logged, lines);
    }
};

QTEST_GUILESS_MAIN(TestRfChannel)
#include "test_rf_channel.moc"
