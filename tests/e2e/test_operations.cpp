// What a site's IT staff use on a running gate PC: the capture of reader traffic replayed by
// the decode tool, and `gatebridge --status` while reads flow; the real program on
// pseudo-terminals.
#include "ops/capture_file.h"
#include "e2e_gate.h"
#include "sqlite_file.h"
#include "tool_run.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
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

// `gatebridge --status` and `more` against the gate's home; its standard output.
QByteArray askStatus(const E2eGate &gate, const QStringList &more)
{
    QProcess status;
    status.setProcessEnvironment(gate.env());
    status.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), QStringList{"--status"} + more);
    if (!status.waitForFinished(60000) || status.exitCode() != 0)
        return {};
    return status.readAllStandardOutput();
}

QByteArray askStatus(const E2eGate &gate, bool json)
{
    return askStatus(gate, json ? QStringList{"--json"} : QStringList{});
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
        QTRY_VERIFY_WITH_TIMEOUT(readerStatus(askStatus(gate, true), "rf").value("port").toString() == "lost, reopening",
                                 30000);
        const QString text = QString::fromUtf8(askStatus(gate, false));
        QVERIFY2(text.contains("rf: lost, reopening, 0 reads today"), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("barcode: open, 3 reads today, last \\d\\d:\\d\\d:\\d\\d delivered")),
                 qPrintable(text));
        const QByteArray metrics = askStatus(gate, {"--format", "openmetrics"});
        QVERIFY2(metrics.contains("\ngatebridge_reads_total{reader=\"barcode\"} 3\n"), metrics.constData());
        QVERIFY(metrics.contains("\ngatebridge_reader_up{reader=\"rf\"} 0\n"));
        QVERIFY(metrics.endsWith("\n# EOF\n"));
    }

    // The site database on a server that takes the connection and never answers: the read
    // waits in the driver on the UI thread, and `--status` still answers, from the state
    // published before. When the server goes, the user is refused as unknown and the status
    // names the data source that failed.
    void statusAnswersWhileAReadWaitsOnTheDatabase()
    {
        QTcpServer silent; // listens, never accepts: the connection waits in its backlog
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString dsn = QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=lib;UID=gate;PWD=secret;")
                                .arg(silent.serverPort());
        E2eGate gate;
        QVERIFY(gate.startReceiver(QStringLiteral("Gate")));
        QVERIFY(gate.start("LIB_NAME=dida대학교\r\nS_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate\r\nDSN1=" + dsn
                               + "\r\nSQL1=SELECT id, pat, dept, cnt, exp FROM users WHERE id = '#USER_ID#'\r\n"
                                 "UNIDENTIFIED_MSG=미등록\r\n",
                           "DB_LOGIN_TIMEOUT=600\r\n"));
        QCOMPARE(gate.barcode.command(R"(send <STX> "2023123401" <ETX>)"), QString());
        QVERIFY(silent.waitForNewConnection(60000)); // the driver is in its login
        const QString during = QString::fromUtf8(askStatus(gate, false));
        QVERIFY2(during.contains("barcode: open, 0 reads today"), qPrintable(during));
        QVERIFY(gate.received.isEmpty() && !gate.receivedLines(1)); // the read still waits

        silent.close(); // the server goes away: the login fails
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(1), 60000);
        QCOMPARE(gate.received, QByteArray("dwData=2 cbData=24 text=20231234^미등록\n"));
        QString after;
        QTRY_VERIFY_WITH_TIMEOUT((after = QString::fromUtf8(askStatus(gate, false))).contains("last error"), 30000);
        QVERIFY2(after.contains("barcode: open, 1 reads today") && after.contains("RUN_SQL_DSN: [DSN1 DRIVER={PostgreSQL Unicode};Server=127.0.0.1"),
                 qPrintable(after));
        QVERIFY2(!after.contains("secret"), qPrintable(after));
    }

    // A card left on the RF reader: one delivery, the repeats counted in the status.
    void repeatsSuppressedAndCounted()
    {
        E2eGate gate;
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=vodo\r\n"),
                           "KEYSTROKE_BACKEND=stdout\r\nREPEAT_SUPPRESS_MS=600000\r\nMETRICS_FILE=gate.prom\r\n"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(gate.rf.command(R"(send <STX> "1A2B3C4D" <ETX>)"), QString());
        QCOMPARE(gate.rf.command(R"(send <STX> "5" <ETX>)"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(gate.typedLines(2), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(readsToday(gate, "rf"), 4, 30000);
        QCOMPARE(gate.typed, QByteArray("1A2B3C4D\n5\n"));
        QCOMPARE(readerStatus(askStatus(gate, true), "rf").value("suppressedToday").toInt(), 2);
        // the collector's file follows within a refresh
        const auto prom = [&gate] {
            QFile file(gate.home.filePath("gate.prom"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(prom().contains("\ngatebridge_suppressed_repeats_total{reader=\"rf\"} 2\n"), 30000);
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
