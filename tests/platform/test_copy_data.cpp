// Copy-data received by gatebridge-receiver in a second process: WM_COPYDATA to its hidden
// window on Windows, a local socket on Linux.
#include "core/ansi_codec.h"
#include "platform/copy_data.h"
#ifndef Q_OS_WIN
#include "platform/copy_data_socket.h"
#endif

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kReceiver = QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-receiver/gatebridge-receiver");

CopyDataRecord recordOf(quint32 dwData, const QString &text)
{
    CopyDataRecord r;
    r.dwData = dwData;
    r.cbData = quint32(text.size() * 2);
    r.data = (AnsiCodec().encode(text) + '\0').leftJustified(r.cbData, '\0', true);
    return r;
}

} // namespace

class TestCopyData : public QObject {
    Q_OBJECT
private slots:
    void receiverPrintsEachRecord()
    {
        QTemporaryDir dir;
        const QString title = QStringLiteral("게이트 Gate/1");
        QProcess receiver;
        receiver.start(kReceiver, {title, dir.path()});
        QVERIFY(receiver.waitForStarted());
        QByteArray err;
        QTRY_VERIFY((err += receiver.readAllStandardError()).contains("listening on"));

        const auto sink = makeCopyDataSink(dir.path());
        QVERIFY(sink->send(title, 7, recordOf(1, QStringLiteral("20231234"))));
        QVERIFY(sink->send(title, 7, recordOf(2, QStringLiteral("20231234^만료"))));
        QVERIFY(sink->send(title, 7, recordOf(0, QString())));
        QTRY_COMPARE(receiver.peek(4096).count('\n'), 3);
        QCOMPARE(QString::fromUtf8(receiver.readAllStandardOutput()),
                 QStringLiteral("dwData=1 cbData=16 text=20231234\n"
                                "dwData=2 cbData=22 text=20231234^만료\n"
                                "dwData=0 cbData=0 text=\n"));

        QVERIFY(!sink->send(QStringLiteral("no such window"), 7, recordOf(1, QStringLiteral("x"))));
        receiver.kill();
        receiver.waitForFinished();
    }

    void socketNames()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows finds the receiver by its window title; there are no socket names");
#else
        QCOMPARE(copydata::socketPath("/run/x", "Gate App"), QStringLiteral("/run/x/gatebridge-copydata-Gate%20App"));
        const QString longTitle(200, u'가');
        QVERIFY(copydata::socketPath("/run/x", longTitle).size() < 100);
        QVERIFY(copydata::socketPath("/run/x", longTitle) != copydata::socketPath("/run/x", longTitle + u'!'));
#endif
    }
};

QTEST_GUILESS_MAIN(TestCopyData)
#include "test_copy_data.moc"
