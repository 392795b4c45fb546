// Copy-data records sent on a thread of their own: posting never waits for the gate
// application, answers come back in order on the posting thread, a receiver that stops
// answering does not get the records that waited meanwhile, the backlog is bounded; and
// delivery hands a read on only once its record was answered.
#include "channels/copy_data_queue.h"
#include "channels/delivery.h"
#include "recording_keystrokes.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThread>

namespace {

// A receiver that answers each record only when the test lets it, with the next scripted answer.
class HeldReceiver : public CopyDataSink {
public:
    CopyDataResult send(const QString &, quint64, const CopyDataRecord &record) override
    {
        sent.fetchAndAddOrdered(1);
        lastSent = record.dwData;
        release.acquire();
        return answers.isEmpty() ? CopyDataResult::Handled : answers.takeFirst();
    }
    QSemaphore release;
    QList<CopyDataResult> answers; // set before the records go out
    QAtomicInt sent;
    std::atomic<quint32> lastSent = 0;
};

CopyDataRecord recordNumber(quint32 n)
{
    return {n, 0, {}};
}

} // namespace

class TestCopyDataQueue : public QObject {
    Q_OBJECT
private slots:
    void answersComeInOrderOnThePostingThread()
    {
        auto sink = std::make_unique<HeldReceiver>();
        HeldReceiver &receiver = *sink;
        CopyDataQueue queue(std::move(sink));
        QList<quint32> answered;
        bool onThisThread = true;
        for (quint32 n = 1; n <= 3; ++n)
            queue.post("Gate", 0, recordNumber(n), [&, n](CopyDataResult) {
                answered << n;
                onThisThread = onThisThread && QThread::currentThread() == thread();
            });
        QVERIFY(answered.isEmpty()); // nothing waited for the receiver
        receiver.release.release(3);
        QTRY_COMPARE_WITH_TIMEOUT(answered, (QList<quint32>{1, 2, 3}), 20000);
        QVERIFY(onThisThread);
    }

    void recordsThatWaitedOnAHungReceiverAreNotSentLate()
    {
        auto sink = std::make_unique<HeldReceiver>();
        HeldReceiver &receiver = *sink;
        receiver.answers = {CopyDataResult::NotAnswering};
        CopyDataQueue queue(std::move(sink));
        QList<CopyDataResult> answers;
        for (quint32 n = 1; n <= 3; ++n)
            queue.post("Gate", 0, recordNumber(n), [&](CopyDataResult r) { answers << r; });
        QTRY_COMPARE_WITH_TIMEOUT(receiver.sent.loadAcquire(), 1, 20000);
        receiver.release.release(1);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 20000);
        QCOMPARE(answers, QList<CopyDataResult>(3, CopyDataResult::NotAnswering));
        QCOMPARE(receiver.sent.loadAcquire(), 1);
        // a record posted after that goes out again
        queue.post("Gate", 0, recordNumber(4), [&](CopyDataResult r) { answers << r; });
        receiver.release.release(1);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 4, 20000);
        QCOMPARE(answers.last(), CopyDataResult::Handled);
        QCOMPARE(receiver.lastSent.load(), 4u);
    }

    void theBacklogIsBounded()
    {
        auto sink = std::make_unique<HeldReceiver>();
        HeldReceiver &receiver = *sink;
        CopyDataQueue queue(std::move(sink));
        int handled = 0, refused = 0;
        const auto count = [&](CopyDataResult r) { ++(r == CopyDataResult::Handled ? handled : refused); };
        queue.post("Gate", 0, recordNumber(0), count);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.sent.loadAcquire(), 1, 20000); // one in hand
        for (std::size_t i = 0; i < CopyDataQueue::kMaxWaiting + 2; ++i)
            queue.post("Gate", 0, recordNumber(1), count);
        QCOMPARE(refused, 2); // at once, on this thread
        receiver.release.release(int(CopyDataQueue::kMaxWaiting) + 1);
        QTRY_COMPARE_WITH_TIMEOUT(handled, int(CopyDataQueue::kMaxWaiting) + 1, 20000);
    }

    // The read's record reaches its watchers (status, capture) with the receiver's answer, and
    // a record the receiver did not take is logged with the read's result.
    void aReadIsHandedOnWithItsAnswer()
    {
        TempHome home;
        home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate");
        home.ctx.LogMode = 1;
        auto sink = std::make_unique<HeldReceiver>();
        HeldReceiver &receiver = *sink;
        receiver.answers = {CopyDataResult::NotAnswering};
        CopyDataQueue queue(std::move(sink));
        RecordingKeystrokeSink keys;
        Delivery delivery(home.ctx, {keys, systemKeyLayout()}, queue);
        QList<ReadRecord> reads;
        delivery.onRead = [&reads](const ReadRecord &read) { reads << read; };
        delivery.beginRead(ResultBox::RF, ReadBuffer{});
        delivery.deliver(QStringLiteral("1|20231234"), ResultBox::RF);
        delivery.endRead(ResultBox::RF, {});
        QVERIFY(reads.isEmpty());
        receiver.release.release(1);
        QTRY_COMPARE_WITH_TIMEOUT(reads.size(), 1, 20000);
        QCOMPARE(reads[0].outcome, ReadOutcome::Failed);
        QCOMPARE(reads[0].error, QStringLiteral("copy-data: receiver not answering [Gate]"));
        QFile log(logFilePath(home.ctx));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("SendCopyData: not delivered [1|20231234]: receiver not answering [Gate]"));
    }
};

QTEST_GUILESS_MAIN(TestCopyDataQueue)
#include "test_copy_data_queue.moc"
