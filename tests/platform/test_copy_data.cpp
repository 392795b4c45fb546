// Copy-data received by gatebridge-receiver in a second process: WM_COPYDATA to its hidden
// window on Windows, a local socket on Linux.
#include "copy_data_record.h"
#include "platform/copy_data.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCopyData : public QObject {
    Q_OBJECT
private slots:
    void receiverPrintsEachRecord()
    {
        QTemporaryDir dir;
        // The window title mixes Hangul, Latin, a space and a slash, and both processes must agree
        // on it.
        const QString title = QStringLiteral("게이트 Gate/1");
        QProcess receiver;
        receiver.start(kReceiver, {title, dir.path()});
        QVERIFY(receiver.waitForStarted());
        QByteArray err;
        // QTRY_VERIFY polls until stderr contains the line. Reads are added to `err` because each
        // read removes what it returns.
        QTRY_VERIFY((err += receiver.readAllStandardError()).contains("listening on"));

        const auto sink = makeCopyDataSink(dir.path());
        // cbData is twice the UTF-16 length: "20231234" has 8 units, so 16; with the caret and two
        // Hangul letters it has 11, so 22; the empty text gives 0.
        QCOMPARE(sink->send(title, 7, recordOf(1, QStringLiteral("20231234"))), CopyDataResult::Handled);
        QCOMPARE(sink->send(title, 7, recordOf(2, QStringLiteral("20231234^만료"))), CopyDataResult::Handled);
        QCOMPARE(sink->send(title, 7, recordOf(0, QString())), CopyDataResult::Handled);
        // `peek` counts the three lines without taking them from the buffer, so the read below
        // still sees all of the output.
        QTRY_COMPARE(receiver.peek(4096).count('\n'), 3);
        QCOMPARE(QString::fromUtf8(receiver.readAllStandardOutput()),
                 QStringLiteral("dwData=1 cbData=16 text=20231234\n"
                                "dwData=2 cbData=22 text=20231234^만료\n"
                                "dwData=0 cbData=0 text=\n"));

        // A title that no receiver window or socket uses gives NoReceiver, not an error.
        QCOMPARE(sink->send(QStringLiteral("no such window"), 7, recordOf(1, QStringLiteral("x"))),
                 CopyDataResult::NoReceiver);
        receiver.kill();
        receiver.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestCopyData)
#include "test_copy_data.moc"
