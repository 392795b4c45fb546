// What a site's IT staff use on a running gate PC: the capture of reader traffic replayed by
// the decode tool, and `gatebridge --status` while reads flow; the real program on
// pseudo-terminals.
#include "channels/capture_file.h"
#include "e2e_gate.h"
#include "sqlite_file.h"
#include "tool_run.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

namespace {

const QByteArray kCardRead("<STX> \" 20231234 \" <CR> <LF> <ETX>");

// The events the decode tool printed for each read of a capture, by the read's line.
QHash<int, QStringList> replayedEvents(const QString &out)
{
    QHash<int, QStringList> events;
    int read = 0;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("read: ")))
            events[read = line.section(u' ', 1, 1).toInt()];
        else if (!line.startsWith(QLatin1String("call: ")))
            events[read] << line;
    }
    return events;
}

// `gatebridge --status` (with `json`) against the gate's home; its standard output.
QByteArray askStatus(const E2eGate &gate, bool json)
{
    QProcess status;
    status.setProcessEnvironment(gate.env());
    status.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"),
                 json ? QStringList{"--status", "--json"} : QStringList{"--status"});
    if (!status.waitForFinished(60000) || status.exitCode() != 0)
        return {};
    return status.readAllStandardOutput();
}

QJsonObject readerStatus(const QByteArray &json, const QString &reader)
{
    for (const QJsonValue &r : QJsonDocument::fromJson(json).object().value("readers").toArray())
        if (r.toObject().value("reader").toString() == reader)
            return r.toObject();
    return {};
}

int readsToday(const E2eGate &gate, const QString &reader)
{
    return readerStatus(askStatus(gate, true), reader).value("readsToday").toInt(-1);
}

} // namespace

class TestOperations : public QObject {
    Q_OBJECT
private slots:
    // Reads of all three readers at a database site, some in pieces, one refused: the capture
    // the program wrote replays through the decode tool to the same events, and holds no
    // connection string.
    void captureReplaysToTheSameResults()
    {
        const QString later = QDateTime::currentDateTime().addSecs(3600).toString("yyyyMMddHHmmss");
        const QString valid = "_SGQRE2E0000000001" + later;
        SqliteFile db;
        db.exec({"CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)", "INSERT INTO IDCARD_QR VALUES ('" + valid + "', '20231234')"});
        QTemporaryDir captures;
        E2eGate gate;
        QVERIFY(gate.start("LIB_NAME=서강대학교\r\nDSN1=" + db.connection() + "\r\n",
                           "KEYSTROKE_BACKEND=stdout\r\nCAPTURE_DIR=" + captures.path() + "\r\n"));
        QCOMPARE(gate.barcode.command("chunk 4"), QString());
        QCOMPARE(gate.barcode.command("gap 30"), QString());
        QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
        QCOMPARE(gate.mobile.command("send <STX> \"" + valid + "\" <ETX>"), QString());
        QCOMPARE(gate.mobile.command("send <STX> \"_SGQRE2E0000000099" + later + "\" <ETX>"), QString());
        QCOMPARE(gate.rf.command(R"(send <STX> "1A2B3C4D" <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(4), 30000);
        QCOMPARE(gate.barcode.command("send <STX> <ETX>"), QString()); // nothing to deliver

        const QString file = QDir(captures.path()).filePath("gatebridge_" + QDate::currentDate().toString("yyyyMMdd") + ".capture");
        QString error;
        QTRY_VERIFY_WITH_TIMEOUT(readCaptureFile(file, error).reads.size() == 5, 30000);
        const Capture capture = readCaptureFile(file, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(capture.reads.at(0).channel, QStringLiteral("barcode"));
        QVERIFY(capture.reads.at(0).chunks.size() > 1); // as the polls returned the pieces
        QVERIFY(capture.reads.at(4).deliversNothing);

        const ToolRun replay = runTool("tools/gatebridge-decode/gatebridge-decode",
                                       {"--capture", file, "--config", gate.home.filePath("TOLVANEX.ini")});
        QCOMPARE(replay.exitCode, 0);
        const QHash<int, QStringList> replayed = replayedEvents(replay.out);
        for (const CaptureRead &read : capture.reads)
            QCOMPARE(replayed.value(read.line), read.events);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().contains(db.path().toUtf8()));
        QCOMPARE(raw.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    void statusWhileReadsFlow()
    {
        E2eGate gate;
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\n")));
        QCOMPARE(readsToday(gate, "barcode"), 0);
        QCOMPARE(gate.barcode.command("gap 20"), QString());
        int seen = 0;
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(gate.barcode.command(QString("send ") + kCardRead), QString());
            const int now = readsToday(gate, "barcode");
            QVERIFY(now >= seen && now <= i);
            seen = now;
        }
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(3), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(readsToday(gate, "barcode"), 3, 30000);
        const QJsonObject barcode = readerStatus(askStatus(gate, true), "barcode");
        QCOMPARE(barcode.value("port").toString(), QStringLiteral("open"));
        QCOMPARE(barcode.value("lastOutcome").toString(), QStringLiteral("delivered"));

        QCOMPARE(gate.rf.command("unplug"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(readerStatus(askStatus(gate, true), "rf").value("port").toString() == "lost and reopening",
                                 30000);
        const QString text = QString::fromUtf8(askStatus(gate, false));
        QVERIFY2(text.contains("rf: lost and reopening, 0 reads today"), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("barcode: open, 3 reads today, last \\d\\d:\\d\\d:\\d\\d delivered")),
                 qPrintable(text));
    }

    // A card left on the RF reader: one delivery, the repeats counted in the status.
    void repeatsSuppressedAndCounted()
    {
        E2eGate gate;
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\n"), "KEYSTROKE_BACKEND=stdout\r\nREPEAT_SUPPRESS_MS=600000\r\n"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(gate.rf.command(R"(send <STX> "1A2B3C4D" <ETX>)"), QString());
        QCOMPARE(gate.rf.command(R"(send <STX> "5" <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(2), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(readsToday(gate, "rf"), 4, 30000);
        QCOMPARE(gate.typed, QByteArray("1A2B3C4D\n5\n"));
        QCOMPARE(readerStatus(askStatus(gate, true), "rf").value("suppressedToday").toInt(), 2);
    }

    // The gate application hangs (stopped) during a burst: the readers go on, every read is
    // counted and logged as not delivered, and the status answers meanwhile.
    void aHungGateApplicationHoldsNoReader()
    {
        E2eGate gate;
        QVERIFY(gate.startReceiver(QStringLiteral("Gate")));
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\nS_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate\r\n")));
        QCOMPARE(::kill(pid_t(gate.receiver.processId()), SIGSTOP), 0);
        constexpr int kBurst = 20;
        for (int i = 0; i < kBurst; ++i)
            QCOMPARE(gate.barcode.command(QStringLiteral("send <STX> \"1|%1\" <ETX>").arg(500 + i)), QString());
        QCOMPARE(gate.rf.command(R"(send <STX> "1|999" <ETX>)"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(readsToday(gate, "barcode"), kBurst, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(readsToday(gate, "rf"), 1, 60000);
        ::kill(pid_t(gate.receiver.processId()), SIGCONT);
        const QByteArray log = gate.log();
        for (int i = 0; i < kBurst; ++i)
            QVERIFY2(log.contains(QStringLiteral("SendCopyData: not delivered [1|%1]: ").arg(500 + i).toUtf8()),
                     qPrintable(QString::number(500 + i)));
        QCOMPARE(readerStatus(askStatus(gate, true), "barcode").value("lastOutcome").toString(), QStringLiteral("failed"));
    }

    void statusWithoutARunningInstanceFails()
    {
        E2eGate gate;
        QProcess status;
        status.setProcessEnvironment(gate.env());
        status.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), {"--status"});
        QVERIFY(status.waitForFinished(60000));
        QCOMPARE(status.exitCode(), 1);
        QVERIFY(status.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOperations)
#include "test_operations.moc"
