// The QR time window on a fixed clock (2026-12-05 18:01:27) at the window's edges: both
// sides, past only, an interval of 0 or less as an expiry moment, the stamp of a whole QR
// before its last five characters, and the failure path.
#include "identify/time_check.h"
#include "normalize_fixture.h"

#include <QTest>

namespace {

// Short names for the two stamp places, so each data row fits on one line.
constexpr StampPlace kWhole = StampPlace::Whole, kBeforeLastFive = StampPlace::BeforeLastFive;

} // namespace

class TestTimeCheck : public QObject {
    Q_OBJECT
private slots:
    void window_data()
    {
        QTest::addColumn<StampPlace>("place");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("pastOnly");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("valid");

        // The clock is 18:01:27 and the interval 30, so with both sides the stamp must lie from
        // 18:00:57 to 18:01:57, both ends included.
        QTest::newRow("29 s old") << kWhole << "30" << false << "20261205180058" << true;
        QTest::newRow("30 s old, the edge") << kWhole << "30" << false << "20261205180057" << true;
        QTest::newRow("31 s old") << kWhole << "30" << false << "20261205180056" << false;
        QTest::newRow("30 s ahead, the edge") << kWhole << "30" << false << "20261205180157" << true;
        QTest::newRow("31 s ahead") << kWhole << "30" << false << "20261205180158" << false;
        // With past only, a stamp ten minutes ahead of the clock passes.
        QTest::newRow("past only: 10 min ahead") << kWhole << "30" << true << "20261205181127" << true;
        QTest::newRow("past only: 31 s old") << kWhole << "30" << true << "20261205180056" << false;
        // An interval of 0 makes the stamp an expiry moment: it passes while it is not before now,
        // so 18:01:26 fails.
        QTest::newRow("interval 0: now") << kWhole << "0" << false << "20261205180127" << true;
        QTest::newRow("interval 0: 1 s old") << kWhole << "0" << false << "20261205180126" << false;
        // An empty interval takes the same expiry path: a stamp years ahead passes, where a window
        // of 30 would refuse it.
        QTest::newRow("interval empty: ahead") << kWhole << "" << false << "20991231000000" << true;
        QTest::newRow("interval negative: 1 s old") << kWhole << "-5" << false << "20261205180126" << false;
        // The stamp is compared as text with the bounds: 2026120518011A sorts after 20261205180057
        // and before 20261205180157.
        QTest::newRow("letters compare as text") << kWhole << "30" << false << "2026120518011A" << true;
        // The 14 characters before the last five are the stamp, here 20261205180120, which is 7 s
        // old.
        QTest::newRow("whole QR: the stamp before the last five") << kBeforeLastFive << "30" << false << "ABC20261205180120" "12345" << true;
        QTest::newRow("whole QR: an old stamp before the last five") << kBeforeLastFive << "30" << false << "SY20261205170000" "12345" << false;
    }
    void window()
    {
        QFETCH(StampPlace, place);
        QFETCH(QString, interval);
        QFETCH(bool, pastOnly);
        QFETCH(QString, stamp);
        QFETCH(bool, valid);
        NormalizeFixture f("zare");
        const StampWindow window = pastOnly ? StampWindow::PastOnly : StampWindow::BothSides;
        const TimeCheck check = MobTimeCheck(f.ctx, stamp, interval, window, place);
        QCOMPARE(check.ok, valid);
        // A refused stamp carries the message Mobile Time Exceed; a passing one carries none.
        QCOMPARE(check.message, valid ? QString() : QString("Mobile Time Exceed"));
        // At the fixture's default LogMode, only the outcome line is written.
        QCOMPARE(f.log(), QStringList(valid ? "MobTimeCheck: true" : "MobTimeCheck: false"));
    }

    void errors_data()
    {
        QTest::addColumn<StampPlace>("place");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("line");
        // Fewer than five characters leave no stamp to cut out, and 30s is not a plain number.
        QTest::newRow("whole QR shorter than 5") << kBeforeLastFive << "30" << "1234"
                                                 << "MobTimeCheck: Invalid procedure call or argument";
        QTest::newRow("interval not a plain number") << kWhole << "30s" << "20261205180127" << "MobTimeCheck: Type mismatch";
    }
    void errors()
    {
        QFETCH(StampPlace, place);
        QFETCH(QString, interval);
        QFETCH(QString, stamp);
        NormalizeFixture f("zare");
        const TimeCheck check = MobTimeCheck(f.ctx, stamp, interval, StampWindow::BothSides, place);
        QVERIFY(!check.ok);
        // Unlike a refused window, an error leaves the message empty and logs only the error line.
        QCOMPARE(check.message, QString());
        QTEST(f.log().join(u'\n'), "line");
    }

    void traceLine()
    {
        NormalizeFixture f("dida");
        f.ctx.LogMode = 9;
        MobTimeCheck(f.ctx, "ABC20261205180120" "12345", "30", StampWindow::BothSides, StampPlace::BeforeLastFive);
        // The trace shows the stamp already cut from the whole QR, along with the clock's time and
        // the interval.
        QCOMPARE(f.log().first(), QString("MobTimeCheck: InPutStr=[ABC20261205180120], NowTime=[20261205180127], IntervalSec=[30]"));
    }
};

QTEST_GUILESS_MAIN(TestTimeCheck)
#include "test_time_check.moc"
