// Every recorded read under tests/captures replayed through its channel: the chunks on the
// scripted port, the site and settings of the read, its QR table in SQLite through ODBC and
// its web service on loopback; what reaches the gate application, the normalization calls,
// the web requests and the log lines compared with what the capture expects.
#include "channel_rig.h"
#include "ops/capture_file.h"
#include "core/byte_text.h"
#include "db/sql_text.h"
#include "http_server.h"
#include "sqlite_file.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace {

// Directory of the .capture files, fixed at build time by GATEBRIDGE_CAPTURE_DIR; the files are
// read in place.
const QString kCaptureDir = QStringLiteral(GATEBRIDGE_CAPTURE_DIR);

// Returns bare file names, not paths, sorted by name so replay rows keep a stable order; callers
// join each name with kCaptureDir.
QStringList captureFiles()
{
    return QDir(kCaptureDir).entryList({QStringLiteral("*.capture")}, QDir::Files, QDir::Name);
}

// Maps each text through readableText, so a failed comparison prints control characters as names
// such as <STX> and <CR>, not raw bytes.
QStringList readable(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out << readableText(t);
    return out;
}

// One read replayed: the rig with the read's world around it, and the events in the order
// the gate application sees them.
class Replay : public ChannelRig {
public:
    // Builds the read's whole world before any channel exists: log mode, clock, web answers,
    // database and then settings.
    explicit Replay(const CaptureRead &read) : ChannelRig(read.site), m_read(read)
    {
        ctx.LogMode = qint16(read.logMode);
        // The capture gives its moment as yyyyMMddHHmmss; with no time given the rig's clock is
        // left as it is.
        if (!read.now.isEmpty())
            home.clock->time = QDateTime::fromString(read.now, QStringLiteral("yyyyMMddHHmmss"));
        // A positive status makes every request to the loopback server get that same status and
        // body; zero leaves the server unscripted.
        if (read.webStatus > 0)
            m_web.answerAll({read.webStatus, read.webBody});
        // The database is built only when the capture brings QR rows or SQL of its own.
        if (!read.qrTable.isEmpty() || !read.sql.isEmpty())
            fillSiteDatabase();
        // Runs after fillSiteDatabase, so a DSN1 in the capture's settings replaces the test
        // database; "{web}" becomes the loopback server's base address.
        for (const auto &[key, value] : read.settings)
            set(key, QString(value).replace(QLatin1String("{web}"), m_web.base()));
        // Deliveries made before this result are flushed first, so the events list typed text and
        // copy-data ahead of the result that followed them.
        delivery.showResult = [this](ResultBox, const QString &text) {
            takeDeliveries();
            events << QStringLiteral("result: ") + text;
        };
    }

    // Every chunk is queued on the port before the channel exists, and a single receive event must
    // take them all in.
    void run()
    {
        for (const QByteArray &chunk : m_read.chunks)
            port.arrive(chunk);
        // made after the read's settings, which may limit the read's length
        ReaderChannel replayed(ctx, readerOf(m_read.channel), port, delivery, &forwardPort);
        if (m_read.normalizerSpy)
            replayed.normalizer = normalizerSpy(QStringLiteral("N:"));
        // One receive notification stands for the whole read, however many chunks were queued.
        replayed.onComm(SerialPort::kReceive);
        // Catches deliveries made after the last shown result, or when no result was shown at all.
        takeDeliveries();
        // Forwarded bytes, port output and beeps come after all results and deliveries, so a
        // capture lists them in that fixed order.
        if (!forwardPort.written.isEmpty())
            events << QStringLiteral("forward: ") + BytesToHex(forwardPort.written);
        if (!port.written.isEmpty())
            events << QStringLiteral("output: ") + BytesToHex(port.written);
        for (int i = 0; i < beeps; ++i)
            events << QStringLiteral("beep");
    }

    // Each normalization call becomes its type and input joined by a space, the form the capture
    // lists them in.
    QStringList calls() const
    {
        QStringList out;
        for (const NormalizeCall &c : normalizeCalls)
            out << c.type + u' ' + c.input;
        return out;
    }
    // Keeps the second space-separated field of each request line, the request target, so "GET
    // /q?id=1 HTTP/1.1" gives "/q?id=1".
    QStringList webRequests() const
    {
        QStringList out;
        for (const QByteArray &line : m_web.requestLines)
            out << QString::fromUtf8(line.split(' ').value(1));
        return out;
    }

    QStringList events;

private:
    // Only the barcode and mobile names are matched; any other name gives RF.
    static ResultBox readerOf(const QString &name)
    {
        for (ResultBox box : {ResultBox::Barcode, ResultBox::Mobile})
            if (readerName(box) == name)
                return box;
        return ResultBox::RF;
    }

    // A known setting is overwritten in place; any other key goes to ctx.local upper-cased, so
    // "repeat_suppress_ms" is stored as REPEAT_SUPPRESS_MS.
    void set(const QString &key, const QString &value)
    {
        if (QString *setting = ctx.settings.find(key))
            *setting = value;
        else
            ctx.local.insert(key.toUpper(), value);
    }

    // The capture's own SQL runs first, then the IDCARD_QR table and its rows, and the settings
    // then point DSN1 at this file.
    void fillSiteDatabase()
    {
        QStringList sql = m_read.sql;
        if (!m_read.qrTable.isEmpty())
            sql << QStringLiteral("CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)");
        // Codes and ids pass through sqlQuoted, so a quote inside a code cannot break the INSERT.
        for (const auto &[code, pid] : m_read.qrTable)
            sql << QStringLiteral("INSERT INTO IDCARD_QR VALUES ('%1', '%2')").arg(sqlQuoted(code), sqlQuoted(pid));
        m_db.exec(sql);
        ctx.settings.DSN1 = m_db.connection();
    }

    // What keystrokes and copy-data delivered since the last result was shown.
    void takeDeliveries()
    {
        // typed() holds everything typed so far, and m_typedSeen marks how much was already
        // reported; with "A\rB\r" typed and 2 seen, the event is "typed: B" with its trailing
        // Enter dropped.
        const QString typedNow = typed().mid(m_typedSeen);
        m_typedSeen += typedNow.size();
        if (!typedNow.isEmpty())
            events << QStringLiteral("typed: ") + (typedNow.endsWith(u'\r') ? typedNow.chopped(1) : typedNow);
        // Each copy-data record is reported once, its text cut at the first NUL padding byte and
        // decoded with the site's codec.
        for (; m_copySeen < copyData.sent.size(); ++m_copySeen) {
            const CopyDataRecord &r = copyData.sent[m_copySeen].record;
            events << QStringLiteral("copydata: %1 ").arg(r.dwData) + ctx.codec.decode(r.data.left(r.data.indexOf('\0')));
        }
    }

    // A reference, so the CaptureRead must outlive the Replay; replay() keeps it in a local
    // declared before the Replay.
    const CaptureRead &m_read;
    LocalHttpServer m_web;
    SqliteFile m_db;
    qsizetype m_typedSeen = 0;
    qsizetype m_copySeen = 0;
};

} // namespace

class TestCaptures : public QObject {
    Q_OBJECT
private slots:
    // The directory must hold at least one capture, and each capture must parse cleanly, name its
    // source and hold at least one read.
    void everyCaptureReads()
    {
        QVERIFY(!captureFiles().isEmpty());
        for (const QString &name : captureFiles()) {
            QString error;
            const Capture capture = readCaptureFile(QDir(kCaptureDir).filePath(name), error);
            QVERIFY2(error.isEmpty(), qPrintable(name + u' ' + error));
            QVERIFY2(!capture.headerValue(QStringLiteral("source")).isEmpty(), qPrintable(name + " has no source"));
            QVERIFY2(!capture.reads.isEmpty(), qPrintable(name));
        }
    }

    // Chunks mix <NAME> control characters, quoted ASCII and hex pairs, with spaces between parts
    // ignored; each row that expects no bytes must be refused.
    void chunkSyntax_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // empty: the chunk is refused
        QTest::newRow("names, quoted text, hex") << "<STX>\"12 3\" 0d0A41<ETX>" << QByteArray("\x02" "12 3\r\nA\x03");
        QTest::newRow("every control name") << "<NUL><US> <DEL>" << QByteArray("\x00\x1f\x7f", 3);
        QTest::newRow("odd hex digits") << "024" << QByteArray();
        QTest::newRow("not hex") << "ZZ" << QByteArray();
        QTest::newRow("unknown name") << "<STK>" << QByteArray();
        QTest::newRow("quoted text beyond ASCII") << "\"é\"" << QByteArray();
        QTest::newRow("unclosed quote") << "\"12" << QByteArray();
    }
    // ok is tied to a non-empty result, so no row may expect a valid empty chunk.
    void chunkSyntax()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        bool ok = false;
        QCOMPARE(parseChunk(text, &ok), bytes);
        QCOMPARE(ok, !bytes.isEmpty());
    }

    // A lone surrogate such as U+DCB0 is written as \xB0 and read back exactly; text that only
    // resembles the notation, like <X> or a one-digit \x4, passes through unchanged.
    void readableTexts()
    {
        const QString text = QStringLiteral("N:\x02" "a\r\n") + QChar(0xDCB0) + QStringLiteral("é");
        QCOMPARE(readableText(text), QStringLiteral("N:<STX>a<CR><LF>\\xB0é"));
        QCOMPARE(parseReadableText(readableText(text)), text);
        QCOMPARE(parseReadableText(QStringLiteral("<X> \\x4")), QStringLiteral("<X> \\x4"));
    }

    // Errors about a single key point at that key's line, while a read that is incomplete or has
    // no outcome is reported at its "read:" line.
    void malformedCapturesAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown key") << "channel: mobile\nread: r\nsite: zu\nchunk: 41\nnothing\ncolour: red\n"
                                     << "line 6: cannot read \"colour: red\"";
        QTest::newRow("bad chunk") << "read: r\nchannel: barcode\nsite: zu\nchunk: 4\n" << "line 4: cannot read \"chunk: 4\"";
        QTest::newRow("no chunk") << "channel: mobile\n\nread: r\nsite: zu\n" << "line 3: a read needs a channel, a site and a chunk";
        QTest::newRow("no channel") << "read: r\nsite: zu\nchunk: 41\n" << "line 1: a read needs a channel, a site and a chunk";
        QTest::newRow("unknown channel") << "channel: usb\nread: r\nsite: zu\nchunk: 41\nnothing\n"
                                         << "line 2: a read needs a channel, a site and a chunk";
        QTest::newRow("no outcome") << "read: r\nchannel: mobile\nsite: zu\nchunk: 41\n"
                                    << "line 1: a read says what it delivers, or nothing";
        QTest::newRow("nothing and a result") << "read: r\nchannel: mobile\nsite: zu\nchunk: 41\nnothing\nresult: A\n"
                                              << "line 1: a read says what it delivers, or nothing";
    }
    // Only the error text is checked; whatever capture is parsed alongside it is ignored.
    void malformedCapturesAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString got;
        parseCapture(text, got);
        QCOMPARE(got, error);
    }

    // One row per read, named by file, line and rule, so a failure points straight at the capture
    // line; parse errors are left for everyCaptureReads.
    void replay_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        for (const QString &name : captureFiles()) {
            QString error;
            const Capture capture = readCaptureFile(QDir(kCaptureDir).filePath(name), error);
            for (int i = 0; i < capture.reads.size(); ++i) {
                const CaptureRead &read = capture.reads[i];
                QTest::addRow("%s:%d %s", qPrintable(name), read.line, qPrintable(read.rule))
                    << QDir(kCaptureDir).filePath(name) << i;
            }
        }
    }
    // The file is parsed again and the read picked by index, because rows carry only a path and an
    // index.
    void replay()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        QString error;
        const CaptureRead read = readCaptureFile(file, error).reads.at(index);
#ifdef Q_OS_WIN
        if (read.rule.contains(QStringLiteral("(reference key)")))
            QSKIP("Windows always asks for the site's S1_MifareKey.dll: the reference key is Linux's");
#endif
        Replay replay(read);
        replay.run();
        // Events and normalization calls must match in order, and web requests exactly; each
        // expected log line only has to appear somewhere in the log, so extra lines are allowed.
        QCOMPARE(readable(replay.events), readable(read.events));
        QCOMPARE(readable(replay.calls()), readable(read.calls));
        QCOMPARE(replay.webRequests(), read.webRequests);
        const QStringList log = replay.logLines();
        for (const QString &line : read.logLines)
            QVERIFY2(log.contains(line), qPrintable(readableText(line) + u'\n' + readable(log).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestCaptures)
#include "test_captures.moc"
