// The mobile channel on a scripted port: trace and error lines, framing limits and event
// selection. What each site rule delivers is in the captures (tests/captures).
#include "frame_bytes.h"
#include "startup/write_log.h"
#include "test_mobile_fixture.h"

#include <QTest>

class TestMobileChannel : public QObject {
    Q_OBJECT
private slots:
    void traceLines_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("lines"); // the run's log after the start line
        // Sites without their own rule log the raw read as ASCII and as hex before the rule, and
        // the untouched buffer after it.
        QTest::newRow("other site") << "zu" << QStringList{"Before Mobile Ascbuff=[\x02" "A\x03]",
                                                           "Before Mobile Hexbuff=[024103]",
                                                           "After Mobile buff=[\x02" "A\x03]"};
        // For dovu, normalization gets the read without STX and ETX, so "A" comes back from the
        // spy as "N:A".
        QTest::newRow("dovu") << "dovu" << QStringList{"Before Mobile Ascbuff=[\x02" "A\x03]",
                                                       "Before Mobile Hexbuff=[024103]", "After Mobile buff=[N:A]"};
        // 세명 and 전주 put the site name in front of each line and hand normalization the whole
        // frame, STX and ETX included.
        QTest::newRow("세명") << "세명" << QStringList{"세명 before Ascbuff=[\x02" "A\x03]", "세명 before Hexbuff=[024103]",
                                                     "세명 after buff=[N:\x02" "A\x03]"};
        QTest::newRow("전주") << "전주" << QStringList{"전주 before Ascbuff=[\x02" "A\x03]", "전주 before Hexbuff=[024103]",
                                                     "전주 after buff=[N:\x02" "A\x03]"};
        // 카보 writes only its after line, which is empty for this one-character read.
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
        // Only the lines after the start marker are compared, so lines logged while the fixture
        // was set up do not matter.
        const qsizetype start = log.indexOf(QStringLiteral("comReadMobile: Event Start !!"));
        QVERIFY(start >= 0);
        QCOMPARE(log.mid(start + 1), lines);
    }

    void errorsEndTheReadWithALine()
    {
        MobileFixture f(QStringLiteral("dovu"));
        f.ctx.LogMode = LogFlag::File;
        // With the normalization gone, the dovu rule fails: nothing is shown, and the log gets a
        // "MSCommMobile_OnComm: " line after a line break.
        f.channel.GetNomalizeString = nullptr; // a rule without its normalization refuses
        f.read(frameBytes("<STX>A<ETX>"));
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.log().contains(QStringLiteral("\nMSCommMobile_OnComm: ")));

        MobileFixture g(QStringLiteral("zu"));
        g.ctx.LogMode = LogFlag::File;
        g.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        // The read is still shown, but the error line is the last thing the log holds.
        g.read(frameBytes("1234<ETX>")); // window message needs "|": shown, not sent
        QCOMPARE(g.shown.size(), 1);
        QVERIFY(g.copyData.sent.isEmpty());
        QVERIFY(g.log().endsWith(QStringLiteral("\nMSCommMobile_OnComm: Subscript out of range\n")));
    }

    void lockerModeSendsCopyData()
    {
        MobileFixture f(QStringLiteral("zu"));
        f.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        // Locker mode sends the result as one copy-data message and types nothing.
        f.read(frameBytes("1|20231234<ETX>"));
        QCOMPARE(f.copyData.sent.size(), 1);
        QCOMPARE(f.typed(), QString());
    }

    void framingLimit_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("limit");
        // The limit is the number of empty-poll waits before an unterminated read is taken as it
        // is. Polls are always one more, the first poll plus one after each wait, so 3000 waits
        // make 3001 polls.
        QTest::newRow("default") << "zu" << 3000;
        QTest::newRow("vu") << "vu" << 1000;
        // vuvu gets 3000, not vu's 1000, so a site counts as vu only by its whole name.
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
        // None of these is the receive event, so none of them polls the port or writes the start
        // line.
        for (int event : {1, 3, 7, 1008})
            f.channel.comReadMobile_OnComm(event);
        QCOMPARE(f.port.polls, 0);
        QVERIFY(f.shown.isEmpty());
        QVERIFY(!f.log().contains(QStringLiteral("Event Start")));
        f.channel.comReadMobile_OnComm(SerialPort::kReceive);
        QCOMPARE(f.shown.size(), 1);
    }

    void framesArrivingTogetherAreReadsOfTheirOwn()
    {
        MobileFixture f(QStringLiteral("카보"));
        // Two frames in one poll give two results, each taken after its ten-character header.
        f.read(frameBytes("<STX>ABCDEFGHIJ111<ETX><STX>ABCDEFGHIJ222<ETX>"));
        QCOMPARE(f.shown, (QStringList{"111", "222"}));
    }
};

QTEST_GUILESS_MAIN(TestMobileChannel)
#include "test_mobile_channel.moc"
