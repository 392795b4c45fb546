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
#include <algorithm>
#include <optional>
#include <QTest>

namespace {

// Members are built in declaration order, so home, keys and copyData exist before delivery takes
// references to them.
struct Fixture {
    TempHome home;
    RecordingKeystrokeSink keys;
    RecordingCopyDataSink copyData;
    Delivery delivery{home.ctx, {keys, systemKeyLayout()}, copyData};
    QList<QPair<ResultBox, QString>> shown;

    Fixture()
    {
        delivery.showResult = [this](ResultBox box, const QString &text) { shown.append({box, text}); };
        // The window handle becomes the wParam of each copy-data send, and S_LOCKER_NAME the title
        // of the receiver it is addressed to.
        delivery.windowHandle = 0x1234;
        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate App");
    }
    // Decodes the log with AnsiCodec; when no log file was written it returns an empty string.
    QString log() const
    {
        QFile f(logFilePath(home.ctx));
        return f.open(QIODevice::ReadOnly) ? AnsiCodec().decode(f.readAll()) : QString();
    }
};

// Delivery with [LOCAL] REPEAT_SUPPRESS_MS set before it is made, keeping every read record.
struct RepeatFixture {
    TempHome home;
    RecordingKeystrokeSink keys;
    RecordingCopyDataSink copyData;
    // Held in an optional so the Delivery is made only after REPEAT_SUPPRESS_MS is in ctx.local.
    std::optional<Delivery> delivery;
    QList<ReadRecord> reads;

    explicit RepeatFixture(const QString &windowMs)
    {
        // A null string leaves the key out, while "0" or "fast" are stored as given, so each row
        // tests its own form of an unset window.
        if (!windowMs.isNull())
            home.ctx.local.insert(QStringLiteral("REPEAT_SUPPRESS_MS"), windowMs);
        delivery.emplace(home.ctx, Keyboard{keys, systemKeyLayout()}, copyData);
        delivery->onRead = [this](const ReadRecord &read) { reads.append(read); };
    }
    // One framed read of `box` at monotonic time `ms` that delivers `text`.
    void read(ResultBox box, const QString &text, qint64 ms)
    {
        // The monotonic time of the read, the clock that repeat suppression measures against.
        home.clock->ms = ms;
        // The frame holds the text as Latin-1 bytes in a single chunk at offset 0, and the read
        // ends without an error.
        ReadBuffer frame;
        frame.bytes = text.toLatin1();
        frame.chunks = {{0, frame.bytes}};
        delivery->beginRead(box, frame);
        delivery->deliver(text, box);
        delivery->endRead(box, {});
    }
};

} // namespace

class TestDelivery : public QObject {
    Q_OBJECT
private slots:
    // cbData is twice the character count of the text after "|", and data is the encoded text
    // padded with NULs up to cbData.
    void copyDataRecord_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<uint>("dwData");
        QTest::addColumn<uint>("cbData");
        QTest::addColumn<QByteArray>("data");
        // Eight characters give cbData 16, so eight NUL bytes follow the eight digits.
        QTest::newRow("accepted") << "1|20231234" << 1u << 16u << QByteArray("20231234\0\0\0\0\0\0\0\0", 16);
        // Spaces around the fields are trimmed and a third field is dropped; the 11 characters of
        // "20231234^만료" give cbData 22, so 9 NULs follow its 13 encoded bytes.
        QTest::newRow("refused, spaces, third field")
            << QStringLiteral(" 2 | 20231234^만료 |x") << 2u << 22u
            << (AnsiCodec().encode(QStringLiteral("20231234^만료")) + QByteArray(9, '\0'));
        // A status that is not a number gives dwData 0.
        QTest::newRow("status not a number") << "ok|A" << 0u << 2u << QByteArray("A\0", 2);
        QTest::newRow("empty text") << "1|" << 1u << 0u << QByteArray();
        // Two characters give cbData 4, and their four encoded bytes already fill it, so no
        // padding is added.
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

    // With S_LOCKER_YN "Y" the result is shown once and sent as copy-data only, with no
    // keystrokes, and log mode 9 writes a trace line for the return.
    void lockerModeSendsAndTraces()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.home.ctx.LogMode = 9;
        f.delivery.deliver(QStringLiteral("1|20231234"), ResultBox::Barcode);
        QCOMPARE(f.shown.size(), 1);
        QCOMPARE(f.shown.at(0).first, ResultBox::Barcode);
        QCOMPARE(f.shown.at(0).second, QStringLiteral("1|20231234"));
        QCOMPARE(f.copyData.sent.size(), 1);
        QCOMPARE(f.copyData.sent.at(0).title, QStringLiteral("Gate App"));
        QCOMPARE(f.copyData.sent.at(0).wParam, quint64(0x1234));
        QVERIFY(f.keys.events.isEmpty());
        QVERIFY2(f.log().contains(QStringLiteral("] : Return dwData=[1], lpData=[20231234]")), qPrintable(f.log()));
    }

    // The result is shown before the missing separator is found, so the box shows the read even
    // though RuntimeError 9 stops the send.
    void lockerModeWithoutSeparatorFailsAfterShowing()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        try {
            f.delivery.deliver(QStringLiteral("20231234"), ResultBox::RF);
            QFAIL("delivered without a separator");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.code(), 9);
        }
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(f.copyData.sent.isEmpty());
    }

    // Each record the receiver did not take is a line of its own; an outage's start and end
    // are lines too.
    void receiverFailuresLoggedPerRead()
    {
        // A change to a failure kind writes one opening line, each read it loses writes its own
        // line, and recovery from "not answering" writes "answers again"; handled reads write
        // nothing at log mode 1.
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.home.ctx.LogMode = 1;
        const auto deliverTwice = [&f](CopyDataResult answer) {
            f.copyData.answer = answer;
            f.delivery.deliver(QStringLiteral("1|20231234"), ResultBox::Barcode);
            f.delivery.deliver(QStringLiteral("1|20231235"), ResultBox::Barcode);
        };
        deliverTwice(CopyDataResult::Handled);
        deliverTwice(CopyDataResult::NoReceiver);
        deliverTwice(CopyDataResult::NotAnswering);
        deliverTwice(CopyDataResult::Handled);
        deliverTwice(CopyDataResult::Refused);
        deliverTwice(CopyDataResult::UnsafeFolder);
        QCOMPARE(f.copyData.sent.size(), 12); // every read is still handed over
        // Lines end in CRLF, and empty pieces are skipped so a trailing line break adds no empty
        // entry.
        const QStringList lines = f.log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{
                            "[20261205:180127] : SendCopyData: no receiver [Gate App], IDs not delivered",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231234]: no receiver [Gate App]",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231235]: no receiver [Gate App]",
                            "[20261205:180127] : SendCopyData: receiver not answering [Gate App]",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231234]: receiver not answering [Gate App]",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231235]: receiver not answering [Gate App]",
                            "[20261205:180127] : SendCopyData: receiver answers again [Gate App]",
                            "[20261205:180127] : SendCopyData: receiver of another user refused [Gate App], IDs not delivered",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231234]: receiver of another user refused [Gate App]",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231235]: receiver of another user refused [Gate App]",
                            "[20261205:180127] : SendCopyData: receiver's folder can be written by other users [Gate App], IDs not delivered",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231234]: receiver's folder can be written by other users [Gate App]",
                            "[20261205:180127] : SendCopyData: not delivered [1|20231235]: receiver's folder can be written by other users [Gate App]",
                        }));
    }

    // A keystroke sink failure is logged with the read's text and the sink's message, one line per
    // read.
    void droppedKeystrokesAreLoggedPerRead()
    {
        Fixture f;
        f.home.ctx.LogMode = 1;
        f.keys.failing = QStringLiteral("no X display with XTest [:9]");
        f.delivery.deliver(QStringLiteral("20231234"), ResultBox::RF);
        QCOMPARE(f.log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                 QStringList{"[20261205:180127] : TypeText: not delivered [20231234]: no X display with XTest [:9]"});
    }

    // Outside locker mode the text is typed and followed by a carriage return; the result box
    // still names the reader.
    void keystrokeModeTypesWithEnter()
    {
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("y"); // only "Y" selects copy-data
        f.delivery.deliver(QStringLiteral("a1B"), ResultBox::Mobile);
        QCOMPARE(f.keys.typed(), QStringLiteral("a1B\r"));
        QCOMPARE(f.shown.at(0).first, ResultBox::Mobile);
        QVERIFY(f.copyData.sent.isEmpty());
    }

    // An empty result neither shows in a result box nor types anything.
    void emptyResultIsNeitherShownNorDelivered()
    {
        Fixture f;
        f.delivery.deliver(QString(), ResultBox::RF);
        QVERIFY(f.shown.isEmpty());
        QVERIFY(f.keys.events.isEmpty());
    }

    // The bytes 0x80 and 0xFF survive the conversion to text and back with AnsiCodec, so the port
    // receives exactly the read.
    void forwardingWritesTheReadUnchanged()
    {
        ScriptedPort mobile;
        const QByteArray read("\x02" "AB\x80\xff\r\x03", 7);
        ForwardToPort(mobile, BytesToText(read), AnsiCodec());
        QCOMPARE(mobile.written, read);
    }

    // Reads as (box, text, ms); `typed` is what reaches the gate application.
    void repeatSuppression_data()
    {
        QTest::addColumn<QString>("windowMs");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QString>("typed");
        const QStringList cardLeftOn{"rf A 0", "rf A 400", "rf A 999", "rf A 1000", "rf A 1500"};
        // With no key, 0 or a non-number, every one of the five reads is typed.
        QTest::newRow("off by default") << QString() << cardLeftOn << "A\rA\rA\rA\rA\r";
        QTest::newRow("zero is off") << "0" << cardLeftOn << "A\rA\rA\rA\rA\r";
        QTest::newRow("not a number is off") << "fast" << cardLeftOn << "A\rA\rA\rA\rA\r";
        // The window is measured from the last delivery: 0 is delivered, 400 and 999 are
        // suppressed, 1000 is exactly 1000 ms later and delivered, and 1500 falls within 1000 of
        // that.
        QTest::newRow("window counts from the last delivery") << "1000" << cardLeftOn << "A\rA\r";
        QTest::newRow("another text is delivered and becomes the last")
            << "1000" << QStringList{"rf A 0", "rf B 10", "rf A 20"} << "A\rB\rA\r";
        QTest::newRow("each reader has its own last read")
            << "1000" << QStringList{"rf A 0", "barcode A 10", "rf A 20", "barcode A 30"} << "A\rA\r";
    }
    // Each read leaves a record, and the number marked Suppressed must equal the reads minus the
    // Enters typed; any box other than "rf" is read as barcode.
    void repeatSuppression()
    {
        QFETCH(QString, windowMs);
        QFETCH(QStringList, reads);
        QFETCH(QString, typed);
        RepeatFixture f(windowMs);
        for (const QString &read : reads) {
            const QStringList p = read.split(u' ');
            f.read(p[0] == u"rf" ? ResultBox::RF : ResultBox::Barcode, p[1], p[2].toLongLong());
        }
        QCOMPARE(f.keys.typed(), typed);
        QCOMPARE(f.reads.size(), reads.size());
        const auto suppressed = std::count_if(f.reads.cbegin(), f.reads.cend(),
                                              [](const ReadRecord &r) { return r.outcome == ReadOutcome::Suppressed; });
        QCOMPARE(suppressed, reads.size() - typed.count(u'\r'));
    }

    // A record the receiver did not take holds nothing back: the card read again goes out.
    void failedDeliveryIsNoRepeat()
    {
        // The read at 0 was sent but not taken, so it does not count as the last delivery; the
        // read at 10 is delivered and the read at 20, 10 ms later, is suppressed.
        RepeatFixture f(QStringLiteral("2000"));
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.copyData.answer = CopyDataResult::NoReceiver;
        f.read(ResultBox::RF, QStringLiteral("1|20231234"), 0);
        f.copyData.answer = CopyDataResult::Handled;
        f.read(ResultBox::RF, QStringLiteral("1|20231234"), 10);
        f.read(ResultBox::RF, QStringLiteral("1|20231234"), 20);
        QCOMPARE(f.copyData.sent.size(), 2);
        QCOMPARE(f.reads.at(1).outcome, ReadOutcome::Delivered);
        QCOMPARE(f.reads.at(2).outcome, ReadOutcome::Suppressed);
    }

    // 1999 ms is still inside a 2000 ms window; the suppressed read records no events and logs the
    // window and the text.
    void suppressedRepeatIsLoggedAndDeliversNothing()
    {
        RepeatFixture f(QStringLiteral("2000"));
        f.home.ctx.LogMode = 1;
        f.read(ResultBox::RF, QStringLiteral("20231234"), 0);
        f.read(ResultBox::RF, QStringLiteral("20231234"), 1999);
        QCOMPARE(f.keys.typed(), QStringLiteral("20231234\r"));
        QCOMPARE(f.reads.at(1).outcome, ReadOutcome::Suppressed);
        QVERIFY(f.reads.at(1).events.isEmpty());
        QFile log(logFilePath(f.home.ctx));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("DeliverResult: repeat within 2000 ms not delivered [20231234]"));
    }

    // A barcode read that runs while an RF read waits for its web lookup ends first; each
    // record keeps its own events, and a channel that framed nothing ends no other's read.
    void readInsideAnotherKeepsItsOwnRecord()
    {
        // Reads end in the order endRead is called, not the order they began, and records are
        // appended in that end order.
        RepeatFixture f{QString()};
        ReadBuffer rf, barcode;
        rf.chunks = {{0, "A"}};
        barcode.chunks = {{0, "B"}};
        f.delivery->beginRead(ResultBox::RF, rf);
        f.delivery->beginRead(ResultBox::Barcode, barcode);
        f.delivery->deliver(QStringLiteral("B"), ResultBox::Barcode);
        f.delivery->endRead(ResultBox::Barcode, {});
        // Mobile began no read, so this call adds no record and leaves the open RF read alone.
        f.delivery->endRead(ResultBox::Mobile, QStringLiteral("not framed"));
        // The beep comes after the barcode read ended, so it lands in the RF read that is still
        // open.
        f.delivery->ringBeep();
        // An error passed to endRead makes the read Failed with that text.
        f.delivery->endRead(ResultBox::RF, QStringLiteral("Server Timeout 30 sec."));
        QCOMPARE(f.reads.size(), 2);
        QCOMPARE(f.reads.at(0).box, ResultBox::Barcode);
        QCOMPARE(f.reads.at(0).events, QStringList({"result: B", "typed: B"}));
        QCOMPARE(f.reads.at(1).box, ResultBox::RF);
        QCOMPARE(f.reads.at(1).events, QStringList{"beep"});
        QCOMPARE(f.reads.at(1).outcome, ReadOutcome::Failed);
        QCOMPARE(f.reads.at(1).error, QStringLiteral("Server Timeout 30 sec."));
    }

    // The read record takes its site from LIB_NAME, keeps the raw chunk bytes, and lists the
    // result and then the copy-data as events.
    void readRecordHoldsBytesAndWhatWasDelivered()
    {
        RepeatFixture f{QString()};
        f.home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        f.home.ctx.settings.LIB_NAME = QStringLiteral("서강대학교");
        f.home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate App");
        f.read(ResultBox::Mobile, QStringLiteral("1|20231234"), 0);
        f.copyData.answer = CopyDataResult::NoReceiver;
        f.read(ResultBox::Mobile, QStringLiteral("1|20231235"), 5);
        QCOMPARE(f.reads.size(), 2);
        const ReadRecord &first = f.reads.at(0);
        QCOMPARE(first.box, ResultBox::Mobile);
        QCOMPARE(first.site, QStringLiteral("서강대학교"));
        QCOMPARE(first.chunks.at(0).bytes, QByteArray("1|20231234"));
        QCOMPARE(first.events, QStringList({"result: 1|20231234", "copydata: 1 20231234"}));
        QCOMPARE(first.outcome, ReadOutcome::Delivered);
        QCOMPARE(f.reads.at(1).outcome, ReadOutcome::Failed);
        // A send the receiver did not take fails the read, with the same reason the log would
        // give.
        QCOMPARE(f.reads.at(1).error, QStringLiteral("copy-data: no receiver [Gate App]"));
    }
};

QTEST_GUILESS_MAIN(TestDelivery)
#include "test_delivery.moc"
