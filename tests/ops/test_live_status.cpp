// The live status model: what it tells per reader as reads end and ports change, and its
// OpenMetrics text.
#include "ops/live_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every record in these tests is placed at this fixed moment plus an offset, so the times in the
// text can be predicted.
const QDateTime kAt(QDate(2026, 12, 5), QTime(14, 3, 22));

// Builds a record for one reader, with its outcome and error, timed `secondsLater` after kAt.
ReadRecord read(ResultBox box, ReadOutcome outcome, const QString &error = {}, int secondsLater = 0)
{
    ReadRecord r;
    r.box = box;
    r.at = kAt.addSecs(secondsLater);
    r.outcome = outcome;
    r.error = error;
    return r;
}

QString line(const LiveStatus &status, int reader)
{
    // Takes kAt's date as "today" and returns one line of the text. Index 0 is RF and 2 is
    // barcode. `value` yields an empty string for a missing line.
    return status.text(kAt.date()).split(u'\n').value(reader);
}

} // namespace

class TestLiveStatus : public QObject {
    Q_OBJECT
private slots:
    // A database that went away: the user is refused as unknown and the error shows until a
    // read of that reader is delivered again; a refusal without an error keeps it.
    void lastErrorKeptUntilADelivery()
    {
        LiveStatus status;
        const QString error = QStringLiteral("RUN_SQL_DSN: [DSN1 DRIVER=SQLite3;Database=/x.db] connect failed");
        status.noteRead(read(ResultBox::Barcode, ReadOutcome::Refused, error));
        status.noteRead(read(ResultBox::Barcode, ReadOutcome::Refused, {}, 1));
        // The first read, at 14:03:22, carried the error; the second, at 14:03:23, did not. The
        // line shows the last read at :23 and keeps the error with its own time, :22.
        QCOMPARE(line(status, 2), "barcode: not opened, 2 reads today, last 14:03:23 refused, last error 14:03:22 " + error);
        status.noteRead(read(ResultBox::RF, ReadOutcome::Delivered, {}, 2));
        QVERIFY(line(status, 2).contains(error)); // another reader's success says nothing of this one
        status.noteRead(read(ResultBox::Barcode, ReadOutcome::Delivered, {}, 3));
        // A delivered barcode read at kAt+3 s, 14:03:25, clears the barcode error and brings the
        // count to 3.
        QCOMPARE(line(status, 2), QStringLiteral("barcode: not opened, 3 reads today, last 14:03:25 delivered"));
    }

    void portStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("open") << int(PortState::Open) << "" << "rf: open, 0 reads today";
        QTest::newRow("not used") << int(PortState::NotUsed) << "" << "rf: not used, 0 reads today";
        // The text puts this reason after "failed to open:", and the JSON carries it as portError.
        QTest::newRow("failed") << int(PortState::OpenFailed) << "8005 Port already open: /dev/x is in use by sim (process 7)"
                                << "rf: failed to open: 8005 Port already open: /dev/x is in use by sim (process 7), 0 reads today";
        QTest::newRow("lost") << int(PortState::Reopening) << "" << "rf: lost, reopening, 0 reads today";
    }
    void portStates()
    {
        QFETCH(int, state);
        QFETCH(QString, reason);
        LiveStatus status;
        // The callback reports the test's state only for RF; every other reader gets a default
        // PortStatus.
        status.portStatus = [&](ResultBox box) {
            return box == ResultBox::RF ? PortStatus{PortState(state), QStringLiteral("/dev/x"), reason} : PortStatus{};
        };
        QTEST(line(status, 0), "text");
        // Reads the first element of the JSON "readers" array, which these checks treat as RF.
        const QJsonObject rf = QJsonDocument::fromJson(status.json(kAt.date(), 42)).object().value("readers").toArray().at(0).toObject();
        QCOMPARE(rf.value("port").toString(), portStateName(PortState(state)));
        QCOMPARE(rf.value("portError").toString(), reason);
        QCOMPARE(rf.value("device").toString(), QStringLiteral("/dev/x"));
    }

    // Every line is a family's TYPE or HELP, or a sample "name{labels} value"; counters count
    // since the start, across days; "# EOF" ends it.
    void openMetrics()
    {
        LiveStatus status;
        status.portStatus = [](ResultBox box) {
            // Mobile is being reopened and the others are open, which sets reader_up and the
            // port_state samples below.
            return PortStatus{box == ResultBox::Mobile ? PortState::Reopening : PortState::Open, {}, {}};
        };
        status.noteRead(read(ResultBox::RF, ReadOutcome::Delivered));
        // The second and third reads are a day or more later. The counters below still count all
        // three, so they are totals since the start and not per day.
        status.noteRead(read(ResultBox::RF, ReadOutcome::Refused, QStringLiteral("RUN_SQL_DSN: failed"), 86400));
        status.noteRead(read(ResultBox::RF, ReadOutcome::Suppressed, {}, 86401));
        const QByteArray text = status.openMetrics();
        QVERIFY(text.endsWith("\n# EOF\n"));
        const QRegularExpression form(QStringLiteral(R"(^(# (TYPE|HELP) gatebridge_\w+ .+|gatebridge_\w+\{reader="\w+"(,state="\w+")?\} [0-9.]+|# EOF)$)"));
        // `trimmed` drops the final newline, so the split gives no empty last line for the pattern
        // to reject.
        for (const QByteArray &l : text.trimmed().split('\n'))
            QVERIFY2(form.match(QString::fromUtf8(l)).hasMatch(), l.constData());
        for (const char *sample : {"gatebridge_reads_total{reader=\"rf\"} 3", "gatebridge_deliveries_total{reader=\"rf\"} 1",
                                   "gatebridge_refusals_total{reader=\"rf\"} 1", "gatebridge_errors_total{reader=\"rf\"} 1",
                                   "gatebridge_suppressed_repeats_total{reader=\"rf\"} 1", "gatebridge_reader_up{reader=\"mobile\"} 0",
                                   "gatebridge_reader_port_state{reader=\"mobile\",state=\"lost_reopening\"} 1",
                                   "gatebridge_reader_port_state{reader=\"rf\",state=\"lost_reopening\"} 0",
                                   "gatebridge_reads_total{reader=\"barcode\"} 0"})
            QVERIFY2(text.contains(QByteArray(sample) + '\n'), sample);
        // The last RF read is at kAt+86401 s. The milliseconds are divided by 1000 and ".000" is
        // appended, so the sample is expected in whole seconds.
        const QByteArray last = QByteArray::number(kAt.addSecs(86401).toMSecsSinceEpoch() / 1000) + ".000";
        QVERIFY(text.contains("gatebridge_last_read_timestamp_seconds{reader=\"rf\"} " + last + '\n'));
        // Mobile had no read, so it gets no last-read sample at all.
        QVERIFY(!text.contains("gatebridge_last_read_timestamp_seconds{reader=\"mobile\"}"));
    }
};

QTEST_GUILESS_MAIN(TestLiveStatus)
#include "test_live_status.moc"
