/*
 * Checks the startup logging in a scratch home whose context has a fixed clock and a recording
 * dialog sink. SplitCommandLine cuts a command line into words, LoggingMain reads the logging and
 * test modes from them, and WriteLog sends each line to the targets LogMode selects. Lines carry a
 * "[yyyyMMdd:hhmmss] : " prefix and go to a log file named by month and day. The event log is
 * replaced by RecordingEventLog, so tests see its lines and can make it absent.
 */
#include "core/event_log.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// open answers with present, so a test can make the event log missing; information keeps every
// line in order.
class RecordingEventLog : public EventLog {
public:
    bool present = true;
    QStringList lines;
    bool open(const QString &, const QString &) override { return present; }
    void information(const QString &line) override { lines << line; }
};

} // namespace

class TestWriteLog : public QObject {
    Q_OBJECT
private slots:
    void splitCommandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks") << "9 1" << QStringList{"9", "1"};
        QTest::newRow("comma like blank") << "1,1" << QStringList{"1", "1"};
        QTest::newRow("runs of separators") << " \t,9,, \t1 " << QStringList{"9", "1"};
        // Quotes get no special meaning: they stay inside the words split at the blank.
        QTest::newRow("quotes are ordinary") << "\"a b\"" << QStringList{"\"a", "b\""};
        // Words past the tenth are dropped; the check below passes an explicit limit of 2.
        QTest::newRow("at most ten") << "1 2 3 4 5 6 7 8 9 10 11 12"
                                     << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }
    void splitCommandLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, want);
        QCOMPARE(SplitCommandLine(line), want);
        QCOMPARE(SplitCommandLine(QStringLiteral("a b c"), 2), (QStringList{"a", "b"}));
    }

    void modes_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<int>("logMode");
        QTest::addColumn<int>("testMode");
        QTest::addColumn<bool>("ok");
        QTest::newRow("none") << "" << 0 << 0 << true;
        QTest::newRow("trace and test") << "9 1" << 9 << 1 << true;
        QTest::newRow("commas") << "1,1" << 1 << 1 << true;
        // "&H" marks a hexadecimal value, as in the usage text.
        QTest::newRow("hex") << "&H9" << 9 << 0 << true;
        QTest::newRow("text is zero") << "abc 2" << 0 << 2 << true;
        // LogMode holds a 16-bit value, so 70000 does not fit and the mode falls back to 0 while
        // the test flag keeps its 1.
        QTest::newRow("mode out of 16-bit range") << "70000 1" << 0 << 1 << true;
        QTest::newRow("test flag out of range") << "1 -40000" << 1 << 0 << true;
        // A usage request makes LoggingMain fail and leaves both modes 0.
        QTest::newRow("usage") << "/? 1" << 0 << 0 << false;
    }
    void modes()
    {
        QFETCH(QString, cmd);
        QFETCH(int, logMode);
        QFETCH(int, testMode);
        QFETCH(bool, ok);
        TempHome home;
        QCOMPARE(LoggingMain(home.ctx, cmd), ok);
        QCOMPARE(int(home.ctx.LogMode), logMode);
        QCOMPARE(int(home.ctx.TestMode), testMode);
    }

    void noArgumentsWritesNothing()
    {
        TempHome home;
        // Without arguments LogMode stays 0, so WriteLog reaches no target: no file and no dialog.
        QVERIFY(LoggingMain(home.ctx, QString()));
        WriteLog(home.ctx, QStringLiteral("hello"));
        QCOMPARE(QDir(home.path(".")).entryList(QDir::Files), QStringList());
        QVERIFY(home.dialogs->shown.isEmpty());
    }

    void startLineAndLineFormat()
    {
        TempHome home;
        QVERIFY(LoggingMain(home.ctx, QStringLiteral("1")));
        WriteLog(home.ctx, QStringLiteral("a\r\nb\rc\n"));
        // A day later the message lands in reader_1206.log, since the file name carries month and
        // day.
        home.clock->time = home.clock->time.addDays(1);
        WriteLog(home.ctx, QStringLiteral("next day"));
        const AnsiCodec cp949;
        // The start line comes first, then the message with CR LF, lone CR and trailing LF each
        // turned into one blank: "a b c ".
        QCOMPARE(cp949.decode(home.read("reader_1205.log")),
                 QStringLiteral("[20261205:180127] : reader Ver.1.0.0 프로그램이 시작되었습니다.\r\n"
                                "[20261205:180127] : a b c \r\n"));
        QCOMPARE(home.read("reader_1206.log"), QByteArray("[20261206:180127] : next day\r\n"));
        // The non-ASCII start text is stored as cp949 bytes, not UTF-8.
        QVERIFY(home.read("reader_1205.log").contains(cp949.encode(QStringLiteral("프로그램"))));
    }

    void lineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("cr lf") << "a\r\nb" << QByteArray("a b");
        // A lone LF becomes a blank, so the message cannot begin a line that looks like a log
        // entry of its own.
        QTest::newRow("lone lf") << "id=[1]\n[20261205:180128] : forged" << QByteArray("id=[1] [20261205:180128] : forged");
        QTest::newRow("lone cr") << "a\rb" << QByteArray("a b");
        // Each break that is not a CR LF pair counts alone: LF then CR gives two blanks, and a CR
        // before CR LF gives two as well.
        QTest::newRow("lf cr") << "a\n\rb" << QByteArray("a  b");
        QTest::newRow("cr cr lf") << "a\r\r\nb" << QByteArray("a  b");
    }
    void lineBreaksBecomeBlanks()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        TempHome home;
        auto events = std::make_shared<RecordingEventLog>();
        home.ctx.eventLog = events;
        // All three targets at once, so one message shows how each formats the same line.
        home.ctx.LogMode = LogFlag::File | LogFlag::MessageBox | LogFlag::EventLog;
        WriteLog(home.ctx, message);
        QCOMPARE(home.read("reader_1205.log"), "[20261205:180127] : " + line + "\r\n");
        // The dialog text has no line end, while the event log line starts with CR LF.
        QCOMPARE(home.dialogs->shown.last().text, "[20261205:180127] : " + QString::fromLatin1(line));
        QCOMPARE(events->lines.last(), "\r\n[20261205:180127] : " + QString::fromLatin1(line));
    }

    void logFileIsPrivate()
    {
#ifdef Q_OS_WIN
        QSKIP("owner-only file modes are POSIX; a new Windows file takes its folder's access list");
#else
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        WriteLog(home.ctx, QStringLiteral("id 20231234"));
        // 0x7077 keeps the owner, group and other bits and drops Qt's bits for the current user,
        // so the file must be readable and writable by its owner alone.
        QCOMPARE(QFileInfo(home.path("reader_1205.log")).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner);
#endif
    }

    void testModeStartLine()
    {
        TempHome home;
        LoggingMain(home.ctx, QStringLiteral("9 1"));
        QVERIFY(AnsiCodec().decode(home.read("reader_1205.log"))
                    .endsWith(QStringLiteral("reader Ver.1.0.0 프로그램이 테스트 모드로 시작되었습니다.\r\n")));
    }

    void targetsInOrder()
    {
        TempHome home;
        auto events = std::make_shared<RecordingEventLog>();
        home.ctx.eventLog = events;
        // 0xF sets all four flags of the usage text: file, message box, application log and debug
        // window.
        home.ctx.LogMode = 0xF;
        WriteLog(home.ctx, QStringLiteral("x"));
        QCOMPARE(home.read("reader_1205.log"), QByteArray("[20261205:180127] : x\r\n"));
        QCOMPARE(home.dialogs->shown.size(), 1);
        QCOMPARE(home.dialogs->shown[0].text, QStringLiteral("[20261205:180127] : x"));
        QCOMPARE(home.dialogs->shown[0].style, 0);
        QCOMPARE(events->lines, QStringList{QStringLiteral("\r\n[20261205:180127] : x")});

        home.ctx.LogMode = 8; // debug window only: nothing anywhere
        WriteLog(home.ctx, QStringLiteral("y"));
        QCOMPARE(home.dialogs->shown.size(), 1);
        QCOMPARE(events->lines.size(), 1);
        QVERIFY(!home.read("reader_1205.log").contains("y"));
    }

    void usageBox()
    {
        TempHome home;
        // "?" asks for usage: LoggingMain returns false after one box, and no log file is made.
        QVERIFY(!LoggingMain(home.ctx, QStringLiteral("?")));
        QCOMPARE(home.dialogs->shown.size(), 1);
        QCOMPARE(home.dialogs->shown[0].text,
                 QStringLiteral("Usage: reader [Logging Mode]\r\n\r\n    [Logging Mode] \r\n     &H1 : LogToFile\r\n"
                                "     &H2 : LogToMessageBox\r\n     &H4 : LogToAppLog (for NT)\r\n"
                                "     &H8 : LogToDebugWin (VB IDE)"));
        QCOMPARE(QDir(home.path(".")).entryList(QDir::Files), QStringList());
    }

    void eventLogMissing()
    {
        TempHome home;
        auto events = std::make_shared<RecordingEventLog>();
        events->present = false;
        home.ctx.eventLog = events;
        // Mode 5 combines file and application log; with no event log LoggingMain fails but keeps
        // the mode, shows the box and still writes the start line to the file.
        QVERIFY(!LoggingMain(home.ctx, QStringLiteral("5")));
        QCOMPARE(home.ctx.LogMode, qint16(5));
        QCOMPARE(home.dialogs->shown.last().text, QStringLiteral("이 로깅모드 옵션은 NT 시스템 전용입니다."));
        QVERIFY(home.read("reader_1205.log").startsWith("[20261205:180127] : reader Ver."));
    }

    void unwritableLogIsHarmless()
    {
        TempHome home;
        // The home points at a folder that does not exist; WriteLog must not create it and only
        // records the failure.
        home.ctx.home = home.path("missing/dir");
        home.ctx.LogMode = 1;
        WriteLog(home.ctx, QStringLiteral("dropped"));
        WriteLog(home.ctx, QStringLiteral("dropped again"));
        QVERIFY(!QFile::exists(home.path("missing")));
        QVERIFY(!home.ctx.lastLogFailure.isEmpty());
        // Once the file takes lines again, a line marks the gap before the next one.
        QVERIFY(QDir().mkpath(home.path("missing/dir")));
        // A minute later the folder exists; the first line then written reports the two lost lines
        // and the time of the first failure.
        home.clock->time = home.clock->time.addSecs(60);
        WriteLog(home.ctx, QStringLiteral("back"));
        WriteLog(home.ctx, QStringLiteral("again"));
        const QStringList lines = QString::fromLatin1(home.read("missing/dir/reader_1205.log")).split(QStringLiteral("\r\n"));
        // Four parts: the gap line, the two messages, and the empty text after the final CR LF.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith(QStringLiteral("[20261205:180227] : WriteLog: 2 log lines not written since "
                                                    "20261205:180127 (")),
                 qPrintable(lines[0]));
        QCOMPARE(lines.mid(1), (QStringList{"[20261205:180227] : back", "[20261205:180227] : again", ""}));
    }
};

QTEST_GUILESS_MAIN(TestWriteLog)
#include "test_write_log.moc"
