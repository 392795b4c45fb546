// The mobile channel on a scripted port: the site choice, the default chain's input types,
// the fixed cut, trace and error lines, framing limits and event selection.
#include "frame_bytes.h"
#include "startup/write_log.h"
#include "test_mobile_fixture.h"

#include <QTest>

class TestMobileChannel : public QObject {
    Q_OBJECT
private slots:
    void sites_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("result"); // what the result box shows and is typed
        QTest::addColumn<QString>("call");   // input type + ":" + input handed to normalization
        const QString stx(QChar(2)), etx(QChar(3));
        QTest::newRow("other site: the read as it came") << "zu" << frameBytes("<STX>A1<ETX>") << stx + "A1" + etx << "";
        QTest::newRow("카보 fixed cut") << "카보대" << frameBytes("<STX>ABCDEFGHIJ0123456789012345678<ETX>")
                                       << "0123456789012345" << "";
        QTest::newRow("카보 drops SOH too") << "카보" << frameBytes("\\x01<STX>ABCDEFGHIJ12<ETX>") << "12" << "";
        QTest::newRow("세명 keeps STX and ETX") << "세명" << frameBytes("<STX>Q1<ETX>") << "N:" + stx + "Q1" + etx
                                               << "MOT:" + stx + "Q1" + etx;
        QTest::newRow("전주 M: mobile ID") << "전주" << frameBytes("<STX>M12<ETX>") << "N:" + stx + "M12" + etx
                                           << "MO:" + stx + "M12" + etx;
        QTest::newRow("전주 m: card") << "전주" << frameBytes("<STX>m12<ETX>") << "N:" + stx + "m12" + etx
                                      << "BA:" + stx + "m12" + etx;
        QTest::newRow("zera always MO") << "zera" << frameBytes("12<ETX>") << "N:12" + etx << "MO:12" + etx;
        QTest::newRow("zare sw") << "zare" << frameBytes("sw1<ETX>") << "N:sw1" + etx << "MOT:sw1" + etx;
        QTest::newRow("zare other") << "zare" << frameBytes("<STX>SW<ETX>") << "N:" + stx + "SW" + etx << "BA:" + stx + "SW" + etx;
        QTest::newRow("dida mM at 2-3") << "dida" << frameBytes("<STX>mM1<ETX>") << "N:" + stx + "mM1" + etx << "MOT:" + stx + "mM1" + etx;
        QTest::newRow("dida other") << "dida" << frameBytes("MM1<ETX>") << "N:MM1" + etx << "BA:MM1" + etx;
        QTest::newRow("dizu sY") << "dizu" << frameBytes("sY1<ETX>") << "N:sY1" + etx << "MOT:sY1" + etx;
        QTest::newRow("dizu other: unchanged") << "dizu" << frameBytes("XY1<ETX>") << "XY1" + etx << "";
        QTest::newRow("zu대학 jj") << "zu대학교" << frameBytes("jj1<ETX>") << "N:jj1" + etx << "MOT:jj1" + etx;
        QTest::newRow("zu대학 other") << "zu대학" << frameBytes("J1<ETX>") << "N:J1" + etx << "BA:J1" + etx;
        QTest::newRow("zu alone: no rule") << "zu대" << frameBytes("jj1<ETX>") << "jj1" + etx << "";
        QTest::newRow("dovu cleaned _hu") << "dovu" << frameBytes("<STX>_hu1<CR><LF><ETX>") << "N:_hu1" << "MOT:_hu1";
        QTest::newRow("dovu other") << "dovu" << frameBytes("<STX>_H1<ETX>") << "N:_H1" << "BA:_H1";
        QTest::newRow("vaze sy") << "vaze" << frameBytes("<STX>sy<ETX>") << "N:sy" << "MOT:sy";
        QTest::newRow("vaze 31 characters") << "vaze" << "\x02" + QByteArray(31, '7') + "\r\n\x03"
                                            << "N:" + QString(31, u'7') << "MOT:" + QString(31, u'7');
        QTest::newRow("vaze 30 characters") << "vaze" << "\x02" + QByteArray(30, '7') + "\x03"
                                            << "N:" + QString(30, u'7') << "BA:" + QString(30, u'7');
        QTest::newRow("dado _kw") << "dado" << frameBytes("<STX>_kw9<CR><ETX>") << "N:_kw9" << "MOT:_kw9";
        QTest::newRow("dado other: cleaned, unchanged") << "dado" << frameBytes("<STX>X9<CR><LF><ETX>") << "X9" << "";
        QTest::newRow("davi STX _CJ") << "davi" << frameBytes("<STX>_CJ1<ETX>") << "N:" + stx + "_CJ1" + etx << "MO:" + stx + "_CJ1" + etx;
        QTest::newRow("davi _cj") << "davi" << frameBytes("<STX>_cj1<ETX>") << "N:" + stx + "_cj1" + etx << "BA:" + stx + "_cj1" + etx;
        QTest::newRow("vuvu KH") << "vuvu" << frameBytes("KH1<ETX>") << "N:KH1" + etx << "MO:KH1" + etx;
        QTest::newRow("vuvu kh: card") << "vuvu대" << frameBytes("kh1<ETX>") << "N:kh1" + etx << "BA:kh1" + etx;
        QTest::newRow("zaza _sw") << "zaza" << frameBytes("_sw<ETX>") << "N:_sw" + etx << "MO:_sw" + etx;
        QTest::newRow("zaza STX _sW") << "zaza" << frameBytes("<STX>_sW<ETX>") << "N:" + stx + "_sW" + etx << "MO:" + stx + "_sW" + etx;
        QTest::newRow("zaza other") << "zaza" << frameBytes("SW<ETX>") << "N:SW" + etx << "BA:SW" + etx;
        QTest::newRow("rudo 31 with ETX") << "rudo" << QByteArray(30, '5') + "\x03" << "N:" + QString(30, u'5') + etx
                                          << "MO:" + QString(30, u'5') + etx;
        QTest::newRow("rudo 30 with ETX") << "rudo" << QByteArray(29, '5') + "\x03" << "N:" + QString(29, u'5') + etx
                                          << "BA:" + QString(29, u'5') + etx;
        QTest::newRow("KD is exact case") << "kd" << frameBytes("_KS1<ETX>") << "_KS1" + etx << "";
        QTest::newRow("only ETX: it stays") << "zu" << frameBytes("<ETX>") << etx << "";
        QTest::newRow("카보 short read delivers nothing") << "카보" << frameBytes("<STX>ABC<ETX>") << "" << "";
    }
    void sites()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, result);
        QFETCH(QString, call);
        MobileFixture f(site);
        f.read(bytes);
        QCOMPARE(f.result(), result);
        QCOMPARE(f.calls(), call);
        if (!result.isEmpty() && !result.contains(QChar(2)) && !result.contains(QChar(3)))
            QCOMPARE(f.typed(), result + u'\r');
    }

    void traceLines_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("lines"); // the run's log after the start line
        QTest::newRow("other site") << "zu" << QStringList{"Before Mobile Ascbuff=[\x02" "A\x03]",
                                                           "Before Mobile Hexbuff=[024103]",
                                                           "After Mobile buff=[\x02" "A\x03]"};
        QTest::newRow("dovu") << "dovu" << QStringList{"Before Mobile Ascbuff=[\x02" "A\x03]",
                                                       "Before Mobile Hexbuff=[024103]", "After Mobile buff=[N:A]"};
        QTest::newRow("세명") << "세명" << QStringList{"세명 before Ascbuff=[\x02" "A\x03]", "세명 before Hexbuff=[024103]",
                                                     "세명 after buff=[N:\x02" "A\x03]"};
        QTest::newRow("전주") << "전주" << QStringList{"전주 before Ascbuff=[\x02" "A\x03]", "전주 before Hexbuff=[024103]",
                                                     "전주 after buff=[N:\x02" "A\x03]"};
        QTest::newRow("카보") << "카보" << QStringList{"after buff=[]"};
    }
    void traceLines()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, lines);
        MobileFixture f(site);
        f.ctx.LogMode = LogFlag::Trace;
        f.read(frameBytes("<STX>A<ETX>"));
        const QStringList log = f.logLines();
        const qsizetype start = log.indexOf(QStringLiteral("comReadMobile: Event Start !!"));
        QVERIFY(start >= 0);
        QCOMPARE(log.mid(start + 1), lines);
    }

    void errorsEndTheReadWithALine()
    {
        MobileFixture f(QStringLiteral("dovu"));
        f.ctx.LogMode = LogFlag::File;
        f.channel.GetNomalizeString = nullptr; // a rule without its normalization refuses
        f.read(frameBytes("<STX>A<ETX>"));
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.log().contains(QStringLiteral("\nMSCommMobile_OnComm: ")));

        MobileFixture g(QStringLiteral("zu"));
        g.ctx.LogMode = LogFlag::File;
        g.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        g.read(frameBytes("1234<ETX>")); // window message needs "|": shown, not sent
        QCOMPARE(g.shown.size(), 1);
        QVERIFY(g.copyData.sent.isEmpty());
        QVERIFY(g.log().endsWith(QStringLiteral("\nMSCommMobile_OnComm: Subscript out of range\n")));
    }

    void lockerModeSendsCopyData()
    {
        MobileFixture f(QStringLiteral("zu"));
        f.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.read(frameBytes("1|20231234<ETX>"));
        QCOMPARE(f.copyData.sent.size(), 1);
        QCOMPARE(f.typed(), QString());
    }

    void framingLimit_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("limit");
        QTest::newRow("default") << "zu" << 3000;
        QTest::newRow("vu") << "vu" << 1000;
        QTest::newRow("vuvu takes the default") << "vuvu" << 3000;
        QTest::newRow("원광") << "원광" << 1000;
        QTest::newRow("한세") << "한세" << 1000;
        QTest::newRow("zo") << "zo" << 3000;
        QTest::newRow("덕성") << "덕성" << 3000;
    }
    void framingLimit()
    {
        QFETCH(QString, site);
        QFETCH(int, limit);
        MobileFixture f(site);
        f.ctx.settings.URL1 = QStringLiteral("http://127.0.0.1:1"); // nothing listens
        f.read(frameBytes("<STX>99"));
        QCOMPARE(f.port.waits, limit);
        QCOMPARE(f.port.polls, limit + 1);
    }

    void onlyTheReceiveEventReads()
    {
        MobileFixture f(QStringLiteral("zu"));
        f.ctx.LogMode = LogFlag::Trace;
        f.port.arrive(frameBytes("<STX>1<ETX>"));
        for (int event : {1, 3, 7, 1008}) {
            f.ctx.MobileCheckMsg = QStringLiteral("old");
            f.channel.comReadMobile_OnComm(event);
            QCOMPARE(f.ctx.MobileCheckMsg, QString());
        }
        QCOMPARE(f.port.polls, 0);
        QVERIFY(f.shown.isEmpty());
        QVERIFY(!f.log().contains(QStringLiteral("Event Start")));
        f.ctx.MobileCheckMsg = QStringLiteral("old");
        f.channel.comReadMobile_OnComm(SerialPort::kReceive);
        QCOMPARE(f.ctx.MobileCheckMsg, QString());
        QCOMPARE(f.shown.size(), 1);
    }

    void framesArrivingTogetherAreReadsOfTheirOwn()
    {
        MobileFixture f(QStringLiteral("카보"));
        f.read(frameBytes("<STX>ABCDEFGHIJ111<ETX><STX>ABCDEFGHIJ222<ETX>"));
        QCOMPARE(f.shown, (QStringList{"111", "222"}));
    }
};

QTEST_GUILESS_MAIN(TestMobileChannel)
#include "test_mobile_channel.moc"
