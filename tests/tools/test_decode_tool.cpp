// gatebridge-decode run as installers run it: reads of the barcode, mobile and RF readers
// through the service's own channels at a site, with its database (SQLite through ODBC) and
// a fixed clock; the event lines, the log echo, the settings file and wrong command lines.
#include "db/sql_text.h"
#include "frame_bytes.h"
#include "tool_run.h"

#include "sqlite_file.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built tool to its end through runTool, which starts it again when it never ran and
// waits up to two minutes.
ToolRun decode(const QStringList &arguments)
{
    return runTool(QStringLiteral("tools/gatebridge-decode/gatebridge-decode"), arguments);
}

// A chunk argument: the bytes written readably (frame_bytes.h), as hex with a blank between bytes.
QString chunk(const char *readable)
{
    // frameBytes turns the readable form into bytes, which go to the tool as hex pairs separated
    // by blanks, the form a chunk argument takes.
    return QString::fromLatin1(frameBytes(readable).toHex(' '));
}

} // namespace

class TestDecodeTool : public QObject {
    Q_OBJECT
private slots:
    // The table seeded here is the site database that aQrLookedUpInTheSiteDatabase reaches through
    // DSN2.
    void initTestCase()
    {
        // The PID is stored with a blank on each side, but that test expects 20231234, so the
        // looked-up value reaches the output trimmed.
        m_db.exec({"CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)",
                   "INSERT INTO IDCARD_QR VALUES ('XMMQR120261205180120" "12345', ' 20231234 ')"});
    }

    void reads_data()
    {
        // Every argument after the options is one chunk, one poll of the port; "events" is the
        // tool's standard output lines, in order.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("events");

        // The mobile rows judge the QR's stamp against this set time, not the machine's clock.
        const QStringList fixedNow{"--now", "20261205180127"};
        QTest::newRow("barcode at duze: the check character goes")
            << QStringList{"--channel", "barcode", "--set", "LIB_NAME=duze", chunk("<STX>123456X<CR><LF><ETX>")}
            << QStringList{"result: 123456", "typed: 123456"};
        // At zera the expected number keeps neither the text before the blank nor the two trailing
        // characters.
        QTest::newRow("barcode at zera: an RF card number")
            << QStringList{"--channel", "barcode", "--set", "LIB_NAME=zera", chunk("<STX>ABC 123456789ZZ<ETX>")}
            << QStringList{"result: 123456789", "typed: 123456789"};
        QTest::newRow("barcode: a frame over two polls")
            << QStringList{"--channel", "barcode", "--set", "LIB_NAME=duze", chunk("<STX>12"), chunk("3X<ETX>")}
            << QStringList{"result: 123", "typed: 123"};
        // Quoted text, bare hex bytes and named bytes mix in one chunk, and the split read gives
        // the same result as the row above.
        QTest::newRow("barcode in the capture notation, over two polls")
            << QStringList{"--channel", "barcode", "--set", "LIB_NAME=duze", "<STX> \"12\"", "\"3X\" 0D 0A <ETX>"}
            << QStringList{"result: 123", "typed: 123"};
        // A frame holding only CR LF gives no output line at all, and the tool still exits with 0.
        QTest::newRow("barcode: nothing to deliver")
            << QStringList{"--channel", "barcode", chunk("<STX><CR><LF><ETX>")} << QStringList();
        // The user query cannot find the user, so the UNIDENTIFIED_MSG value NONE follows "^", and
        // in locker mode the result goes out as copy-data instead of keystrokes.
        QTest::newRow("barcode at dida in locker mode: copy-data of an unknown user")
            << QStringList{"--channel", "barcode", "--set", "LIB_NAME=dida", "--set", "S_LOCKER_YN=Y", "--set",
                           "SQL1=SELECT id FROM nobody WHERE id = '#USER_ID#'", "--set", "UNIDENTIFIED_MSG=NONE",
                           chunk("<STX>U101<ETX>")}
            << QStringList{"result: 2|U1^NONE", "copydata: 2 U1^NONE"};
        // The stamp 20261205181127 is ten minutes after --now, and the read is still accepted.
        QTest::newRow("mobile at vaze: a QR valid from the future")
            << QStringList{"--channel", "mobile", "--set", "LIB_NAME=vaze"} + fixedNow
                   + QStringList{chunk("<STX>SYxxxxxxxxxxxxxxx20261205181127xxxxxUSER1234<ETX>")}
            << QStringList{"result: USER1234", "typed: USER1234"};
        // The stamp 20261205180056 is 71 seconds before --now; the result is the refusal text, and
        // that text is typed.
        QTest::newRow("mobile at vaze: a QR too old")
            << QStringList{"--channel", "mobile", "--set", "LIB_NAME=vaze"} + fixedNow
                   + QStringList{chunk("<STX>SYxxxxxxxxxxxxxxx20261205180056xxxxxUSER1234<ETX>")}
            << QStringList{"result: Mobile Time Exceed", "typed: Mobile Time Exceed"};
        QTest::newRow("rf at viru: hex digits of the number")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=viru", chunk("<STX>30303031323334<ETX>")}
            << QStringList{"result: 12", "typed: 12"};
        // With 포트전송=Y the read is only forwarded: no result line and no typed line.
        QTest::newRow("rf at viru: forwarded to the mobile reader's port")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=viru", "--set", "포트전송=Y", chunk("<STX>30303031323334<ETX>")}
            << QStringList{"forward: 3132"};
        QTest::newRow("rf at vevo: the number from the read's hex dump")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=vevo", chunk("<STX>1234567890<CR>")}
            << QStringList{"result: 33343536", "typed: 33343536"};
        // vu대학's reader asks for a card's key (reference key FFFFFFFFFFFF: 02 A1 0C, twelve
        // 46, 03, check byte AC, 00) and beeps at a frame it cannot use
#ifdef Q_OS_WIN
        // without the site's S1_MifareKey.dll beside the tool no key is sent at all
        QTest::newRow("rf at vu대학: no key without the site's library")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=vu대학", chunk("<STX>\\xA0xA1B2C3D4<CR>tail<ETX>")}
            << QStringList{};
#else
        // Away from Windows the command goes out without any key library; it is the only output
        // line, with no result and nothing typed.
        QTest::newRow("rf at vu대학: the key command written to the reader")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=vu대학", chunk("<STX>\\xA0xA1B2C3D4<CR>tail<ETX>")}
            << QStringList{"output: 02A10C464646464646464646464646" "03AC00"};
#endif
        // the stand-in key library gives the card number, B0 A1, 00 and "Z" (check byte E7)
        QTest::newRow("rf at vu대학: the key from the site's library")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=vu대학", "--set", "MIFARE_KEY_LIBRARY=" FAKE_MIFARE_KEY_LIBRARY,
                           chunk("<STX>\\xA0xA1B2C3D4<CR>tail<ETX>")}
            << QStringList{"output: 02A10C4131423243334434B0A1005A03E700"};
        // The same frame led by A2 instead of A0 yields only a beep.
        QTest::newRow("rf at vu대학: a frame it cannot use")
            << QStringList{"--channel", "rf", "--set", "LIB_NAME=vu대학", chunk("<STX>\\xA2xA1B2C3D4<ETX>")}
            << QStringList{"beep"};
    }
    void reads()
    {
        QFETCH(QStringList, arguments);
        const ToolRun r = decode(arguments);
        // The failure message carries the exit code and standard error, so a failed run shows why.
        QVERIFY2(r.exitCode == 0, qPrintable(QString::number(r.exitCode) + ": " + r.err));
        QTEST(r.outLines(), "events");
    }

    // The QR's stamp 20261205180120 is seven seconds before --now, so the read goes on to the
    // database lookup.
    void aQrLookedUpInTheSiteDatabase()
    {
        // a dida QR shown to the barcode reader: MM at positions 2-3, its stamp before the last five
        const ToolRun r = decode({"--channel", "barcode", "--set", "LIB_NAME=dida", "--set", "DSN2=" + m_db.connection(),
                                  "--now", "20261205180127", "--log-mode", "9",
                                  chunk("<STX>XMMQR120261205180120" "12345<CR><LF><ETX>")});
        QCOMPARE(r.outLines(), QStringList({"result: 20231234", "typed: 20231234"}));
        // --log-mode 9 echoes the log on standard error, where logLines finds the lookup's line.
        QVERIFY2(r.logLines().contains("GetMobileDbData: di 학번 획득 성공 [XMMQR120261205180120" "12345]"), qPrintable(r.err));
    }

    void logLinesGoToStandardError()
    {
        const ToolRun r = decode({"--channel", "barcode", "--set", "LIB_NAME=duze", "--log-mode", "9", chunk("<STX>12X<ETX>")});
        QCOMPARE(r.outLines(), QStringList({"result: 12", "typed: 12"}));
        // The normalizer logs both its input, with the read type, and what it returns.
        QVERIFY(r.logLines().contains("GetNomalizeString: InPutStr=[12X], inputType=[BA]"));
        QVERIFY(r.logLines().contains("GetNomalizeString: ReturnStr=[12]"));
        // Without --log-mode the same read leaves standard error empty, so the echo comes only
        // with the log mode.
        QVERIFY(decode({"--channel", "barcode", "--set", "LIB_NAME=duze", chunk("<STX>12X<ETX>")}).err.isEmpty());
    }

    void settingsFromTheFileThenEachSet()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("TOLVANEX.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file holds LIB_NAME=zu and S_LOCKER_YN=Y in a KESSARO section, with CR LF line ends.
        f.write("[KESSARO]\r\nLIB_NAME=zu\r\nS_LOCKER_YN=Y\r\n");
        f.close();
        const QString read = chunk("<STX>12X<ETX>");
        // S_LOCKER_YN=N from --set overrides the file's Y, so the read is typed, not sent as
        // copy-data; at zu the check character stays.
        QCOMPARE(decode({"--channel", "barcode", "--config", ini, "--set", "S_LOCKER_YN=N", read}).outLines(),
                 QStringList({"result: 12X", "typed: 12X"}));
        // A second --set moves the site to duze; the X is dropped, which shows each --set wins
        // over the file.
        QCOMPARE(decode({"--channel", "barcode", "--config", ini, "--set", "LIB_NAME=duze", "--set", "S_LOCKER_YN=N", read})
                     .outLines(),
                 QStringList({"result: 12", "typed: 12"}));
    }

    void wrongCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString read = chunk("<STX>1<ETX>");
        QTest::newRow("no channel") << QStringList{read};
        QTest::newRow("a channel not built") << QStringList{"--channel", "printer", read};
        QTest::newRow("no chunk") << QStringList{"--channel", "barcode"};
        // Three hex digits do not make whole bytes.
        QTest::newRow("odd hex digits") << QStringList{"--channel", "barcode", "023"};
        QTest::newRow("not hex") << QStringList{"--channel", "barcode", "0G"};
        // Month 13 is no valid time.
        QTest::newRow("a time that is none") << QStringList{"--channel", "barcode", "--now", "20261332000000", read};
        QTest::newRow("--set without a value") << QStringList{"--channel", "barcode", "--set", "LIB_NAME", read};
        QTest::newRow("a missing config file") << QStringList{"--channel", "barcode", "--config", "/nonexistent.ini", read};
        QTest::newRow("an unknown option") << QStringList{"--channel", "barcode", "--colour", "red", read};
    }
    void wrongCommandLines()
    {
        QFETCH(QStringList, arguments);
        const ToolRun r = decode(arguments);
        // Exit code 2 keeps a refused command line apart from a run that worked (0).
        QVERIFY2(r.exitCode == 2, qPrintable(QString::number(r.exitCode) + ": " + r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("usage: gatebridge-decode --channel barcode|mobile|rf"), qPrintable(r.err));
    }

    void aReferenceQrCode()
    {
        // XTEA's published vector: key 000102...0F encrypts 4142434445464748 to 497DF3D072612CB5;
        // here the key is the QR key, so only the form is checked: nonce, then one byte per byte.
        const ToolRun r = decode({"--make-qr", "a,b,U1,1,20261205180127", "--nonce", "4142434445464748"});
        QCOMPARE(r.exitCode, 0);
        const QString code = r.out.trimmed();
        QVERIFY(code.startsWith("4142434445464748"));
        // The nonce is 8 bytes, then one byte, the 23-character text, then one more byte, each
        // byte written as two hex digits: 2 × (8 + 1 + 23 + 1) = 66 digits.
        QCOMPARE(code.size(), 2 * (8 + 1 + QString("a,b,U1,1,20261205180127").size() + 1));
    }

    void aCaptureReplayed()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("r.capture"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The header sets channel barcode for every read; the second read names rf for itself, and
        // a blank line ends each read.
        f.write("format: gatebridge-capture 1\nsource: written by hand\nchannel: barcode\n\n"
                "read: duze drops the check character\nsite: duze\nchunk: <STX> \"12X\" <ETX>\nresult: 12\ntyped: 12\n\n"
                "read: an RF card at viru\nchannel: rf\nsite: viru\nchunk: <STX> \"30303031323334\" <ETX>\nresult: 12\ntyped: 12\n");
        f.close();
        const ToolRun r = decode({"--capture", f.fileName()});
        QCOMPARE(r.exitCode, 0);
        // Each "read:" line carries the line number where its read begins in the file: 5 and 11.
        QCOMPARE(r.outLines(), QStringList({"read: 5 duze drops the check character", "result: 12", "typed: 12",
                                            "read: 11 an RF card at viru", "result: 12", "typed: 12"}));
    }

private:
    // One database file serves the whole test case; initTestCase seeds it, and connection() gives
    // its data source string.
    SqliteFile m_db;
};

// Runs the tests on a core application, with no GUI.
QTEST_GUILESS_MAIN(TestDecodeTool)
#include "test_decode_tool.moc"
