// Captures the service records: the read block reads back through the capture parser, the
// files rotate by count and stay private.
#include "ops/capture_file.h"
#include "channels/read_record.h"
#include "ops/capture_writer.h"
#include "log_lines.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A delivered RF read whose bytes and events hold what the capture format must carry through
// exactly.
ReadRecord sampleRead()
{
    ReadRecord read;
    read.box = ResultBox::RF;
    // Milliseconds are set so the block's time can show 18:01:27.345.
    read.at = QDateTime(QDate(2026, 12, 5), QTime(18, 1, 27, 345));
    read.site = QStringLiteral("서강대학교");
    // Two chunks 14 ms apart; their bytes include a double quote and non-printable bytes.
    read.chunks = {{0, QByteArray("\x02" "12\"a", 5)}, {14, QByteArray("\xb0\x7f\x03", 3)}};
    // The events hold a CR, an unpaired surrogate QChar(0xDCB0) and a double blank, each of which
    // must read back unchanged.
    read.events = {QStringLiteral("beep"), QStringLiteral("result: 12\r") + QChar(0xDCB0), QStringLiteral("typed:  12 "),
                   QStringLiteral("output: 0603")};
    read.outcome = ReadOutcome::Delivered;
    return read;
}

} // namespace

class TestCaptureWriter : public QObject {
    Q_OBJECT
private slots:
    void chunkNotationReadsBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("frame") << QByteArray("\x02" "12345678\r\n\x03");
        QTest::newRow("quote and blanks") << QByteArray("a \"b\" c");
        // All 256 byte values, so the notation of every byte is tried.
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += char(b);
            return all;
        }();
    }
    void chunkNotationReadsBack()
    {
        QFETCH(QByteArray, bytes);
        bool ok = false;
        // The parser must give back the very bytes the notation was made from, and report success
        // through ok.
        QCOMPARE(parseChunk(chunkNotation(bytes), &ok), bytes);
        QVERIFY(ok);
    }

    void blockReadsBackAsACapture()
    {
        const ReadRecord read = sampleRead();
        QString error;
        // The header for the read's date plus one block makes a whole capture text.
        const Capture capture = parseCapture(captureHeader(read.at.date()) + captureBlock(read), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(capture.headerValue("format"), QStringLiteral("gatebridge-capture 1"));
        QCOMPARE(capture.reads.size(), 1);
        const CaptureRead &back = capture.reads.at(0);
        // The rule field combines the read's time, with milliseconds, and the outcome in lower
        // case.
        QCOMPARE(back.rule, QStringLiteral("18:01:27.345 delivered"));
        QCOMPARE(back.channel, QStringLiteral("rf"));
        QCOMPARE(back.site, read.site);
        // now is the read's time as yyyyMMddhhmmss, without milliseconds.
        QCOMPARE(back.now, QStringLiteral("20261205180127"));
        QCOMPARE(back.chunks, QList<QByteArray>({read.chunks[0].bytes, read.chunks[1].bytes}));
        QCOMPARE(back.chunkOffsetsMs, QList<qint64>({0, 14}));
        QCOMPARE(back.events, QStringList({"beep", QString("result: 12\r") + QChar(0xDCB0), "typed:  12 ", "output: 0603"}));
    }

    void nothingDelivered()
    {
        ReadRecord read = sampleRead();
        read.events.clear();
        read.outcome = ReadOutcome::Refused;
        QString error;
        const Capture capture = parseCapture(captureHeader(read.at.date()) + captureBlock(read), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A refused read with no events is marked as delivering nothing.
        QVERIFY(capture.reads.at(0).deliversNothing);
    }

    void offByDefault()
    {
        TempHome home;
        CaptureWriter writer(home.ctx);
        // Without CAPTURE_DIR the writer is disabled, and writing leaves no capture file in home.
        QVERIFY(!writer.enabled());
        writer.write(sampleRead());
        QCOMPARE(QDir(home.ctx.home).entryList({"*.capture"}, QDir::Files), QStringList());
    }

    // A day's file gets the header once and every read after it; a new day's file removes the
    // oldest beyond CAPTURE_KEEP_FILES.
    void dailyFilesRotateByCount()
    {
        TempHome home;
        const QString dir = home.path("captures");
        home.ctx.local.insert("CAPTURE_DIR", dir);
        home.ctx.local.insert("CAPTURE_KEEP_FILES", "2");
        CaptureWriter writer(home.ctx);
        ReadRecord read = sampleRead();
        // Three days are written, the last one twice. With CAPTURE_KEEP_FILES at 2, the file for
        // the 3rd is removed and the file for the 5th holds two reads.
        for (const QDate day : {QDate(2026, 12, 3), QDate(2026, 12, 4), QDate(2026, 12, 5), QDate(2026, 12, 5)}) {
            read.at.setDate(day);
            writer.write(read);
        }
        QCOMPARE(QDir(dir).entryList({"*.capture"}, QDir::Files, QDir::Name),
                 QStringList({"gatebridge_20261204.capture", "gatebridge_20261205.capture"}));
        QString error;
        const Capture today = readCaptureFile(QDir(dir).filePath("gatebridge_20261205.capture"), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(today.reads.size(), 2);
#ifndef Q_OS_WIN // a new Windows file takes its folder's access list, not a mode
        // Capture files are readable and writable by their owner alone.
        QCOMPARE(QFile::permissions(QDir(dir).filePath("gatebridge_20261205.capture")),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
#endif
    }

    // A folder other users can write is refused whole; a link planted in a folder of our own
    // is not followed. Each is logged once, and nothing reaches the link's target.
    void plantedEntriesAreRefused_data()
    {
        QTest::addColumn<bool>("worldWritable");
        QTest::addColumn<QString>("line");
        QTest::newRow("folder others can write") << true << "Capture: [%1] can be written by other users, reads not recorded";
        QTest::newRow("planted link") << false << "Capture: cannot write [%1/gatebridge_20261205.capture], reads not recorded";
    }
    void plantedEntriesAreRefused()
    {
#ifdef Q_OS_WIN
        QSKIP("folder modes and symbolic links are POSIX");
#else
        QFETCH(bool, worldWritable);
        QFETCH(QString, line);
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        const QString dir = home.path("captures");
        QVERIFY(QDir().mkpath(dir));
        // target stands outside the captures folder, and its content must survive unchanged.
        home.write("target", "root only\n");
        // The link carries the file name for the 5th, the sample read's date, which is the file
        // the writer opens.
        QVERIFY(QFile::link(home.path("target"), QDir(dir).filePath("gatebridge_20261205.capture")));
        // 0x7777 sets every read, write and execute flag for owner, user, group and others.
        if (worldWritable)
            QVERIFY(QFile::setPermissions(dir, QFileDevice::Permissions(0x7777)));
        home.ctx.local.insert("CAPTURE_DIR", dir);
        CaptureWriter writer(home.ctx);
        writer.write(sampleRead());
        // There are two writes but only one expected log line, because each refusal is logged
        // once.
        writer.write(sampleRead());
        QCOMPARE(home.read("target"), QByteArray("root only\n"));
        QCOMPARE(logMessages(home.ctx), QStringList{line.arg(dir)});
#endif
    }
};

QTEST_GUILESS_MAIN(TestCaptureWriter)
#include "test_capture_writer.moc"
