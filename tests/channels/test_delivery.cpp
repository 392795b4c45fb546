// The last step of a read: result box, then copy-data or keystrokes; serial forwarding.
#include "channels/delivery.h"
#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "recording_copy_data.h"
#include "recording_keystrokes.h"
#include "scripted_port.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QFile>
#include <QTest>

namespace {

struct Fixture {
    TempHome home;
    RecordingKeystrokeSink keys;
    RecordingCopyDataSink copyData;
    Delivery delivery{home.ctx, {keys, systemKeyLayout()}, copyData};
    QList<QPair<ResultBox, QString>> shown;

    Fixture()
    {
        delivery.showResult = [this](ResultBox box, const QString &text) { shown.append({box, text}); };
        delivery.windowHandle = 0x1234;
        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate App");
    }
    QString log() const
    {
        QFile f(logFilePath(home.ctx));
        return f.open(QIODevice::ReadOnly) ? AnsiCodec().decode(f.readAll()) : QString();
    }
};

} // namespace

class TestDelivery : public QObject {
    Q_OBJECT
private slots:
    void copyDataRecord_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<uint>("dwData");
        QTest::addColumn<uint>("cbData");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("accepted") << "1|20231234" << 1u << 16u << QByteArray("20231234\0\0\0\0\0\0\0\0", 16);
        QTest::newRow("refused, spaces, third field")
            << QStringLiteral(" 2 | 20231234^만료 |x") << 2u << 22u
            << (AnsiCodec().encode(QStringLiteral("20231234^만료")) + QByteArray(9, '\0'));
        QTest::newRow("status not a number") << "ok|A" << 0u << 2u << QByteArray("A\0", 2);
        QTest::newRow("empty text") << "1|" << 1u << 0u << QByteArray();
        QTest::newRow("all double-byte text keeps cbData") << QStringLiteral("1|만료") << 1u << 4u
                                                            << AnsiCodec().encode(QStringLiteral("만료"));
    }
    void copyDataRecord()
    {
        QFETCH(QString, result);
        QFETCH(uint, dwData);
        QFETCH(uint, cbData);
        QFETCH(QByteArray, data);
        const CopyDataRecord record = makeCopyDataRecord(CopyDataFields::of(result), AnsiCodec());
        QCOMPARE(record.dwData, dwData);
        QCOMPARE(record.cbData, cbData);
        QCOMPARE(record.data, data);
    }

    void lockerModeSendsAndTraces()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.home.ctx.LogMode = 9;
        f.delivery.DeliverResult(QStringLiteral("1|20231234"), ResultBox::Barcode);
        QCOMPARE(f.shown.size(), 1);
        QCOMPARE(f.shown.at(0).first, ResultBox::Barcode);
        QCOMPARE(f.shown.at(0).second, QStringLiteral("1|20231234"));
        QCOMPARE(f.copyData.sent.size(), 1);
        QCOMPARE(f.copyData.sent.at(0).title, QStringLiteral("Gate App"));
        QCOMPARE(f.copyData.sent.at(0).wParam, quint64(0x1234));
        QVERIFY(f.keys.events.isEmpty());
        QVERIFY2(f.log().contains(QStringLiteral("] : Return dwData=[1], lpData=[20231234]")), qPrintable(f.log()));
    }

    void lockerModeWithoutSeparatorFailsAfterShowing()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        try {
            f.delivery.DeliverResult(QStringLiteral("20231234"), ResultBox::RF);
            QFAIL("delivered without a separator");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.code(), 9);
        }
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(f.copyData.sent.isEmpty());
    }

    void receiverFailuresLoggedOncePerOutage()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.home.ctx.LogMode = 1;
        const auto deliverTwice = [&f](CopyDataResult answer) {
            f.copyData.answer = answer;
            f.delivery.DeliverResult(QStringLiteral("1|20231234"), ResultBox::Barcode);
            f.delivery.DeliverResult(QStringLiteral("1|20231235"), ResultBox::Barcode);
        };
        deliverTwice(CopyDataResult::Handled);
        deliverTwice(CopyDataResult::NoReceiver);
        deliverTwice(CopyDataResult::NotAnswering);
        deliverTwice(CopyDataResult::Handled);
        deliverTwice(CopyDataResult::Refused);
        QCOMPARE(f.copyData.sent.size(), 10); // every read is still handed over
        const QStringList lines = f.log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{
                            "[20261205:180127] : SendCopyData: no receiver [Gate App], IDs not delivered",
                            "[20261205:180127] : SendCopyData: receiver not answering [Gate App]",
                            "[20261205:180127] : SendCopyData: receiver answers again [Gate App]",
                            "[20261205:180127] : SendCopyData: receiver of another user refused [Gate App], IDs not delivered",
                        }));
    }

    void keystrokeModeTypesWithEnter()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("y"); // only "Y" selects copy-data
        f.delivery.DeliverResult(QStringLiteral("a1B"), ResultBox::Mobile);
        QCOMPARE(f.keys.typed(), QStringLiteral("a1B\r"));
        QCOMPARE(f.shown.at(0).first, ResultBox::Mobile);
        QVERIFY(f.copyData.sent.isEmpty());
    }

    void emptyResultIsNeitherShownNorDelivered()
    {
        Fixture f;
        f.delivery.DeliverResult(QString(), ResultBox::RF);
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.keys.events.isEmpty());
    }

    void forwardingWritesTheReadUnchanged()
    {
        ScriptedPort mobile;
        const QByteArray read("\x02" "AB\x80\xff\r\x03", 7);
        ForwardToPort(mobile, BytesToText(read), AnsiCodec());
        QCOMPARE(mobile.written, read);
    }
};

QTEST_GUILESS_MAIN(TestDelivery)
#include "test_delivery.moc"
