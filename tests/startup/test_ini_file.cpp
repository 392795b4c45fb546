/*
 * Exercises reading and writing INI files as raw bytes: GetINI and readIniSection look keys up,
 * WriteINI changes one key while keeping every other byte, and saveFile, loadSettings and
 * loadStartup build on them. Each test makes a TempHome, writes the file's exact bytes, calls the
 * code and compares the bytes on disk afterwards, so line ends, marks, blanks and encodings are
 * all pinned. Keys and values go through the CP949 codec unless the file reads as UTF-8. Cases
 * that need POSIX modes, owners or mounts skip on Windows, and the held-file case runs only on
 * Windows.
 */
#include "startup/file_save.h"
#include "startup/ini_encoding.h"
#include "startup/ini_file.h"
#include "startup/startup.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// One codec shared by every test; ansi() turns text into its CP949 bytes for building and
// comparing files.
const AnsiCodec cp949;

QByteArray ansi(const QString &s) { return cp949.encode(s); }

// A small tmpfs mounted for one test and filled to its last byte; unmounted at the end.
class FullDisk {
public:
    explicit FullDisk(const QString &dir) : m_dir(dir)
    {
        // A failed mount leaves m_mounted false, so the destructor skips umount and the test can
        // skip.
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir}) == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_dir});
    }
    bool mounted() const { return m_mounted; }
    void fill() const
    {
        QFile f(QDir(m_dir).filePath("filler"));
        // Unbuffered makes each write reach the tmpfs at once, so a write fails as soon as the
        // space runs out.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, '\0');
        // Whole 512-byte blocks first, then single bytes until even one is refused, so no free
        // byte is left.
        while (f.write(block) > 0) {
        }
        while (f.write(block.left(1)) > 0) {
        }
    }

private:
    QString m_dir;
    bool m_mounted = false;
};

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void lookupRules()
    {
        TempHome home;
        // Section and key match without regard to case, blanks around key and value are trimmed,
        // and Key=wrong in [other] shows the section is matched before the key.
        home.write("a.ini", "[other]\r\nKey=wrong\r\n[Sect]\r\n  kEy  =  value with blanks  \r\nKey=second\r\n"
                            "empty=\r\n[sect]\r\nlate=x\r\n");
        const QString f = home.path("a.ini");
        QCOMPARE(GetINI(f, "SECT", "KEY", "d", cp949), QStringLiteral("value with blanks"));
        // A key present with nothing after = reads as empty, not as the default.
        QCOMPARE(GetINI(f, "sect", "empty", "d", cp949), QString());
        QCOMPARE(GetINI(f, "sect", "missing", "dflt", cp949), QStringLiteral("dflt"));
        QCOMPARE(GetINI(f, "nosuch", "key", "d", cp949), QStringLiteral("d"));
        // A missing file gives the default, like a missing section or key.
        QCOMPARE(GetINI(home.path("none.ini"), "s", "k", "d", cp949), QStringLiteral("d"));
    }

    void koreanKeysAreAnsiBytes()
    {
        TempHome home;
        const QString f = home.path("k.ini");
        // The Korean key and value are stored as CP949 bytes, and the lookup finds them with the
        // section name in another case.
        QVERIFY(WriteINI(f, "KESSARO", QStringLiteral("바코드자리수"), QStringLiteral("가4"), cp949));
        QCOMPARE(home.read("k.ini"), QByteArray("[KESSARO]\r\n") + ansi(QStringLiteral("바코드자리수=가4")) + "\r\n");
        QCOMPARE(GetINI(f, "kessaro", QStringLiteral("바코드자리수"), "", cp949), QStringLiteral("가4"));
    }

    void longValueCutTo999Bytes()
    {
        TempHome home;
        // 1200 bytes are stored; GetINI gives back only the first 999.
        home.write("l.ini", "[S]\r\nK=" + QByteArray(1200, 'x') + "\r\n");
        const QString v = GetINI(home.path("l.ini"), "S", "K", "", cp949);
        QCOMPARE(v.size(), 999);
        // a cut through a double-byte character keeps the lone lead byte, not a wrong char
        home.write("d.ini", "[S]\r\nK=" + QByteArray(998, 'x') + ansi(QStringLiteral("가")) + "\r\n");
        const QString d = GetINI(home.path("d.ini"), "S", "K", "", cp949);
        // 998 ASCII bytes plus the two bytes of 가 make 1000; the cut at 999 keeps the lead byte
        // 0xB0, which encodes back to that same byte.
        QCOMPARE(cp949.encode(d), QByteArray(998, 'x') + char(0xB0));
    }

    void writeKeepsEverythingElse()
    {
        TempHome home;
        // Comments, blank lines, a header in another case and blanks around key and value must
        // survive every write below.
        const QByteArray before = "; site notes\r\n[OTHER]\r\nLIB_NAME=other\r\n\r\n[kessaro]\r\n"
                                  "  lib_name =  rariruv  \r\nMyKey=kept\r\n; trailing comment\r\n\r\n[LAST]\r\nx=1";
        home.write("t.ini", before);
        const QString f = home.path("t.ini");
        QVERIFY(WriteINI(f, "KESSARO", "LIB_NAME", "rariruv", cp949));
        QCOMPARE(home.read("t.ini"), before); // same value: the line stays byte for byte
        // A changed value keeps the blanks around it on the original line, giving '  lib_name =
        // dizi  '.
        QVERIFY(WriteINI(f, "KESSARO", "LIB_NAME", "dizi", cp949));
        // A new key goes after the section's last key, ahead of its trailing comment and blank
        // line.
        QVERIFY(WriteINI(f, "KESSARO", "DSN1", "DSN=a;", cp949));
        // The last section has no final line end, so a CRLF is added before the new key.
        QVERIFY(WriteINI(f, "LAST", "y", "2", cp949));
        // A section not in the file is appended at the end with its key.
        QVERIFY(WriteINI(f, "NEW", "k", "v", cp949));
        QCOMPARE(home.read("t.ini"),
                 QByteArray("; site notes\r\n[OTHER]\r\nLIB_NAME=other\r\n\r\n[kessaro]\r\n"
                            "  lib_name =  dizi  \r\nMyKey=kept\r\nDSN1=DSN=a;\r\n; trailing comment\r\n\r\n"
                            "[LAST]\r\nx=1\r\ny=2\r\n[NEW]\r\nk=v\r\n"));
    }

    void unixLineEndsStayUnix()
    {
        TempHome home;
        home.write("u.ini", "[KESSARO]\nA=1\n");
        // The new line takes the file's LF ends instead of CRLF.
        QVERIFY(WriteINI(home.path("u.ini"), "KESSARO", "B", "2", cp949));
        QCOMPARE(home.read("u.ini"), QByteArray("[KESSARO]\nA=1\nB=2\n"));
    }

    void oddFilesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after"); // once B=2 is written
        QTest::addColumn<QString>("a");        // what A reads as
        // An empty file gets the section and key; A is absent, so it reads as the default d.
        QTest::newRow("empty") << QByteArray() << QByteArray("[KESSARO]\r\nB=2\r\n") << "d";
        // The UTF-8 mark stays in front and does not hide the first header.
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF[KESSARO]\r\nA=1\r\n")
                                    << QByteArray("\xEF\xBB\xBF[KESSARO]\r\nA=1\r\nB=2\r\n") << "1";
        QTest::newRow("only a mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF[KESSARO]\r\nB=2\r\n")
                                     << "d";
        QTest::newRow("no line end") << QByteArray("[KESSARO]") << QByteArray("[KESSARO]\r\nB=2\r\n") << "d";
        // Blanks inside the brackets still match KESSARO, and the last line, which had no end,
        // gets the file's LF before B.
        QTest::newRow("blanks in header") << QByteArray("[ kessaro ]\nA = 1") << QByteArray("[ kessaro ]\nA = 1\nB=2\n")
                                          << "1";
        // A line B without = is not taken as the key B, so B=2 is added as a new line.
        QTest::newRow("line without =") << QByteArray("[KESSARO]\r\nB\r\nA=1\r\n")
                                        << QByteArray("[KESSARO]\r\nB\r\nA=1\r\nB=2\r\n") << "1";
        // A lone CR ends the line A=1, so the CRLF after it is an empty line and B=2 goes in
        // before it.
        QTest::newRow("stray CR") << QByteArray("[KESSARO]\r\nA=1 \r\r\n") << QByteArray("[KESSARO]\r\nA=1 \rB=2\r\n\r\n")
                                  << "1";
        // A last line ending in a lone CR counts as complete, so the new section starts right
        // after it.
        QTest::newRow("last line ends in CR") << QByteArray("[OTHER]\r\nX=1\r")
                                              << QByteArray("[OTHER]\r\nX=1\r[KESSARO]\r\nB=2\r\n") << "d";
        QTest::newRow("CR alone between keys") << QByteArray("[KESSARO]\r\nA=1\rC=3\r\n")
                                               << QByteArray("[KESSARO]\r\nA=1\rC=3\r\nB=2\r\n") << "1";
        // Bytes that are no text keep their place around the new key; the empty expected value
        // skips the read of A.
        QTest::newRow("binary") << QByteArrayLiteral("[KESSARO]\r\nA=\x00\xFF\x80 \r\n\x01[\r\n")
                                << QByteArrayLiteral("[KESSARO]\r\nA=\x00\xFF\x80 \r\nB=2\r\n\x01[\r\n") << "";
    }

    void oddFilesKeepTheirBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, a);
        TempHome home;
        home.write("o.ini", before);
        const QString f = home.path("o.ini");
        // Rows with an empty a do not read A at all.
        if (!a.isEmpty())
            QCOMPARE(GetINI(f, "KESSARO", "A", "d", cp949), a);
        QVERIFY(WriteINI(f, "KESSARO", "B", "2", cp949));
        QCOMPARE(home.read("o.ini"), after);
        // Whatever the layout, B reads back as 2.
        QCOMPARE(GetINI(f, "KESSARO", "B", "d", cp949), QStringLiteral("2"));
    }

    // A CR alone ends a line, as an editor shows it: writing a value back keeps the next key.
    void loneCrEndsALine()
    {
        TempHome home;
        // Only lone CRs end the lines here.
        const QByteArray before = "[KESSARO]\rA=1\rC=3\r";
        home.write("c.ini", before);
        const QString f = home.path("c.ini");
        QCOMPARE(GetINI(f, "KESSARO", "A", "d", cp949), QStringLiteral("1"));
        // Writing back the value just read leaves the file unchanged.
        QVERIFY(WriteINI(f, "KESSARO", "A", GetINI(f, "KESSARO", "A", "d", cp949), cp949));
        QCOMPARE(home.read("c.ini"), before);
        QVERIFY(WriteINI(f, "KESSARO", "A", "5", cp949));
        // The change stays inside A's line and C keeps its own.
        QCOMPARE(home.read("c.ini"), QByteArray("[KESSARO]\rA=5\rC=3\r"));
        QCOMPARE(GetINI(f, "KESSARO", "C", "d", cp949), QStringLiteral("3"));
    }

    // A save killed at any point leaves the old file whole and a stray beside it, which the
    // next start removes; other files whose names only look alike stay.
    void killedSaveKeepsTheOldFile()
    {
        TempHome home;
        const QByteArray before = "[KESSARO]\r\nLIB_NAME=dizi\r\nMOBILE_CHECK=30\r\n";
        const QByteArray after = "[KESSARO]\r\nLIB_NAME=rariruv\r\nMOBILE_CHECK=30\r\nDSN1=DSN=a;\r\n";
        home.write("TOLVANEX.ini", before);
        home.write("TOLVANEX.ini.bak", "keep");
        home.write("TOLVANEX.ini.1234567", "keep");
        const QString f = home.ctx.iniPath();
        // Each stop point from no bytes to the whole new content is tried, and after each one the
        // old file must still be whole.
        for (qsizetype bytes = 0; bytes <= after.size(); ++bytes) {
            const SaveStop stop{bytes};
            QCOMPARE(saveFile(f, after, &stop), SaveOutcome::Stopped);
            QCOMPARE(home.read("TOLVANEX.ini"), before);
        }
        // Unnamed until written in full where the system allows (O_TMPFILE): at least that one.
        QVERIFY(QDir(home.path(".")).entryList({"TOLVANEX.ini.*"}, QDir::Files).size() > 2);
        loadSettings(home.ctx);
        QStringList left = QDir(home.path(".")).entryList({"TOLVANEX.ini*"}, QDir::Files);
        left.sort();
        QCOMPARE(left, QStringList({"TOLVANEX.ini", "TOLVANEX.ini.1234567", "TOLVANEX.ini.bak"}));
        // The settings come from the old bytes, since no stopped save replaced the file.
        QCOMPARE(home.ctx.settings.MOBILE_CHECK, QStringLiteral("30"));
    }

    // A folder that takes no new file is never written through the old file: the write-back
    // is refused with its reason, once, and the file keeps every byte.
    void folderTakingNoNewFileIsNotWritten()
    {
#ifdef Q_OS_WIN
        QSKIP("a folder that refuses new files while its file stays writable needs POSIX modes");
#else
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        const QByteArray before = "[KESSARO]\r\nLIB_NAME=dizi\r\n";
        QVERIFY(QDir().mkpath(home.path("ro")));
        home.write("ro/TOLVANEX.ini", before);
        const QByteArray folder = home.path("ro").toLocal8Bit();
        const QByteArray file = home.path("ro/TOLVANEX.ini").toLocal8Bit();
        const bool root = geteuid() == 0;
        constexpr uid_t nobody = 65534;
        if (root) { // the superuser writes into any folder: try it as the folder's owner
            // The temp home is opened to others so the nobody id can reach the folder inside it.
            QVERIFY(chmod(home.path(".").toLocal8Bit().constData(), 0755) == 0);
            QVERIFY(chown(folder.constData(), nobody, nobody) == 0 && chown(file.constData(), nobody, nobody) == 0);
        }
        // 0555 refuses new files in the folder while the file itself stays writable.
        QVERIFY(chmod(folder.constData(), 0555) == 0);
        // seteuid runs only for root; the write then has just the rights of the folder's owner.
        QVERIFY(!root || seteuid(nobody) == 0);
        QString why;
        const bool written = WriteINI(home.path("ro/TOLVANEX.ini"), "KESSARO", "LIB_NAME", "rariruv", cp949, &why);
        // The id is restored before any check, so a failing check does not leave the test running
        // as nobody.
        QVERIFY(!root || seteuid(0) == 0);
        // The folder is made writable again so the temp home can be removed.
        chmod(folder.constData(), 0755);
        QVERIFY(!written);
        // why holds the refusal's reason, which must say the folder takes no new file.
        QVERIFY2(why.contains(QStringLiteral("takes no new file")), qPrintable(why));
        QCOMPARE(home.read("ro/TOLVANEX.ini"), before);
#endif
    }

    // A file an editor saved as UTF-8 reads as UTF-8, and a rewrite keeps it UTF-8 (its mark
    // too); CP949 files stay CP949, bytes that are no UTF-8 included.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QByteArray>("site");
        QTest::addColumn<int>("encoding");
        // The same site name as UTF-8 bytes or as CP949 bytes; all three rows must read it back
        // the same.
        const QByteArray utf8 = QStringLiteral("dida대학교").toUtf8();
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") << utf8 << int(IniEncoding::Utf8WithMark);
        QTest::newRow("utf-8") << QByteArray() << utf8 << int(IniEncoding::Utf8);
        QTest::newRow("cp949") << QByteArray() << ansi(QStringLiteral("dida대학교")) << int(IniEncoding::Ansi);
    }
    void encodings()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QByteArray, site);
        QFETCH(int, encoding);
        TempHome home;
        home.write("TOLVANEX.ini", mark + "[KESSARO]\nLIB_NAME=" + site + "\n");
        // The three rows show the encoding is chosen from the file's bytes: a mark, UTF-8 without
        // one, or CP949.
        QCOMPARE(int(iniFileEncoding(home.ctx.iniPath())), encoding);
        // loadSettings reads the file and appends the keys it lacks, which the rest of the test
        // then inspects.
        loadSettings(home.ctx);
        QCOMPARE(home.ctx.settings.LIB_NAME, QStringLiteral("dida대학교"));
        const QByteArray after = home.read("TOLVANEX.ini");
        QVERIFY(after.startsWith(mark + "[KESSARO]\nLIB_NAME=" + site + "\n"));
        const QString line = QStringLiteral("바코드가공사용=N");
        // An appended key such as 바코드가공사용=N is written in the file's own encoding.
        QVERIFY(after.contains(encoding == int(IniEncoding::Ansi) ? ansi(line) : line.toUtf8()));
        QCOMPARE(int(iniEncoding(after)), encoding);
        // GetINI finds the key even in a UTF-8 file while given the CP949 codec.
        QCOMPARE(GetINI(home.ctx.iniPath(), "KESSARO", QStringLiteral("바코드가공사용"), "", cp949), QStringLiteral("N"));
    }

    void utf8FileIsLogged()
    {
        TempHome home;
        home.write("TOLVANEX.ini", QStringLiteral("[KESSARO]\r\nLIB_NAME=dida대학교\r\n").toUtf8());
        // loadStartup must log once that the settings are read and written as UTF-8, naming the
        // file's path in brackets.
        loadStartup(home.ctx, "1");
        QVERIFY(cp949.decode(home.read("reader_1205.log"))
                    .contains(QStringLiteral("] : Main: settings read and written as UTF-8 [") + home.ctx.iniPath()
                              + QStringLiteral("]\r\n")));
    }

    void readOnlyFileFailsEvenForRoot()
    {
        TempHome home;
        home.write("r.ini", "[KESSARO]\r\nA=1\r\n");
        // Only read bits: a change to an existing key and a new key must both fail.
        QFile::setPermissions(home.path("r.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Even writing A's current value back reports failure on a read-only file.
        QVERIFY(!WriteINI(home.path("r.ini"), "KESSARO", "A", "1", cp949));
        QVERIFY(!WriteINI(home.path("r.ini"), "KESSARO", "B", "2", cp949));
        QCOMPARE(home.read("r.ini"), QByteArray("[KESSARO]\r\nA=1\r\n"));
        // A path whose folder does not exist fails as well.
        QVERIFY(!WriteINI(home.path("no/such/dir.ini"), "S", "K", "V", cp949));
    }

    void unreadableFileIsNotRewritten()
    {
#ifdef Q_OS_WIN
        QSKIP("a file that may be written but not read needs POSIX permissions and owners");
#else
        TempHome home;
        const QByteArray before = "[OTHER]\r\nX=1\r\n";
        home.write("w.ini", before);
        const QString f = home.path("w.ini");
        // Write-only: the rewrite must fail because the file cannot be read first, and GetINI
        // falls back to the default.
        QFile::setPermissions(f, QFile::WriteOwner); // may be written, not read
        const bool root = geteuid() == 0;
        constexpr uid_t nobody = 65534;
        if (root) { // root reads anything: try it as another user who owns the file
            QVERIFY(chown(f.toLocal8Bit().constData(), nobody, nobody) == 0);
            QVERIFY(chmod(QFileInfo(f).path().toLocal8Bit().constData(), 0755) == 0);
            QVERIFY(seteuid(nobody) == 0);
        }
        // As root both calls run under the nobody id, before the id is restored.
        const bool written = WriteINI(f, "KESSARO", "A", "1", cp949);
        const QString value = GetINI(f, "OTHER", "X", "d", cp949);
        if (root)
            QVERIFY(seteuid(0) == 0);
        QVERIFY(!written);
        QCOMPARE(value, QStringLiteral("d"));
        QCOMPARE(home.read("w.ini"), before);
#endif
    }

    void quotedValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("double quotes") << QByteArray("K=\"Gate A\"") << "Gate A";
        QTest::newRow("single quotes") << QByteArray("K = 'DSN=a;' ") << "DSN=a;";
        QTest::newRow("one pair only") << QByteArray("K=\"\"x\"\"") << "\"x\"";
        QTest::newRow("empty pair") << QByteArray("K=\"\"") << "";
        QTest::newRow("mixed pair") << QByteArray("K=\"x'") << "\"x'";
        QTest::newRow("lone quote") << QByteArray("K=\"") << "\"";
        QTest::newRow("inner quotes") << QByteArray("K=a \"b\"") << "a \"b\"";
    }

    void quotedValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        TempHome home;
        const QByteArray before = "[KESSARO]\r\n" + line + "\r\n";
        home.write("q.ini", before);
        const QString f = home.path("q.ini");
        QCOMPARE(GetINI(f, "KESSARO", "K", "d", cp949), value);
        QCOMPARE(readIniSection(f, "KESSARO", cp949).value("K"), value);
        QVERIFY(WriteINI(f, "KESSARO", "K", value, cp949)); // written back as read: unchanged
        QCOMPARE(home.read("q.ini"), before);
    }

    void valuesWrittenAsTheyReadBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("trailing blank") << "09 " << QByteArray("K=09") << "09";
        QTest::newRow("trailing tab") << "09\t" << QByteArray("K=09") << "09";
        QTest::newRow("line feed") << "COM3\nS_LOCKER_YN=Y" << QByteArray("K=COM3 S_LOCKER_YN=Y") << "COM3 S_LOCKER_YN=Y";
        QTest::newRow("cr lf") << "a\r\n[X]\r\nb" << QByteArray("K=a  [X]  b") << "a  [X]  b";
        QTest::newRow("in quotes") << "\"q\"" << QByteArray("K=\"\"q\"\"") << "\"q\"";
    }

    void valuesWrittenAsTheyReadBack()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        QFETCH(QString, readBack);
        TempHome home;
        home.write("v.ini", "[KESSARO]\r\nK=old\r\n");
        const QString f = home.path("v.ini");
        for (int i = 0; i < 3; ++i) // a second and third write change nothing
            QVERIFY(WriteINI(f, "KESSARO", "K", value, cp949));
        QCOMPARE(home.read("v.ini"), "[KESSARO]\r\n" + line + "\r\n");
        QCOMPARE(GetINI(f, "KESSARO", "K", "d", cp949), readBack);
        QCOMPARE(GetINI(f, "KESSARO", "S_LOCKER_YN", "N", cp949), QStringLiteral("N"));
    }

    void fullDiskKeepsTheFile_data()
    {
        QTest::addColumn<bool>("ownedByAnother"); // its replacement is given that owner
        QTest::newRow("own file") << false;
        QTest::newRow("another user's file") << true;
    }
    void fullDiskKeepsTheFile()
    {
#ifdef Q_OS_WIN
        QSKIP("mounting a small full tmpfs and giving a file to another user need POSIX");
#else
        QFETCH(bool, ownedByAnother);
        if (geteuid() != 0)
            QSKIP("mounting a small full tmpfs needs the superuser");
        TempHome home;
        QVERIFY(QDir().mkpath(home.path("disk")));
        FullDisk disk(home.path("disk"));
        if (!disk.mounted())
            QSKIP("mounting a tmpfs is not allowed here");
        home.ctx.home = home.path("disk");
        QByteArray before = "[KESSARO]\r\nLIB_NAME=dizi\r\nCOM_PORT=4\r\nSETTING=19200,N,8,1\r\n; ";
        // The dashes bring the file with its closing CRLF to exactly 4096 bytes, so a new
        // 200-character key needs space that is not there.
        before += QByteArray(4096 - before.size() - 2, '-') + "\r\n"; // a full page: any more needs a new one
        home.write("disk/TOLVANEX.ini", before);
        if (ownedByAnother)
            QVERIFY(chown(home.path("disk/TOLVANEX.ini").toLocal8Bit().constData(), 65534, 65534) == 0);
        // Filled after the file is written, so the file exists and only new data lacks room.
        disk.fill();
        // WriteINI must fail on the full disk and leave the file as it was.
        QVERIFY(!WriteINI(home.ctx.iniPath(), "KESSARO", "NEW_KEY", QString(200, u'x'), cp949));
        loadSettings(home.ctx); // missing keys cannot be added
        QCOMPARE(home.read("disk/TOLVANEX.ini"), before);
        QCOMPARE(home.ctx.settings.COM_PORT, QStringLiteral("4"));
        QStringList files = QDir(home.path("disk")).entryList(QDir::Files); // no temporary file left
        files.sort();
        QCOMPARE(files, QStringList({"TOLVANEX.ini", "filler"}));
#endif
    }

    void newFileIsPrivate()
    {
#ifdef Q_OS_WIN
        QSKIP("owner-only file modes are POSIX; a new Windows file takes its folder's access list");
#else
        TempHome home;
        QVERIFY(WriteINI(home.path("n.ini"), "KESSARO", "K", "v", cp949));
        // 0x7077 keeps the owner, group and other bits of Qt's permission flags; of these only
        // read and write for the owner may be set.
        QCOMPARE(QFileInfo(home.path("n.ini")).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
#endif
    }

    void rewriteKeepsOwnerAndMode()
    {
#ifdef Q_OS_WIN
        QSKIP("file modes and owners are POSIX");
#else
        TempHome home;
        home.write("m.ini", "[KESSARO]\r\nK=1\r\n");
        const QByteArray path = home.path("m.ini").toLocal8Bit();
        // A mode and, as root, an owner that a new file would not get, so the checks after the
        // writes show the rewrite kept them.
        QVERIFY(chmod(path.constData(), 0640) == 0);
        const bool root = geteuid() == 0;
        constexpr uid_t nobody = 65534;
        if (root)
            QVERIFY(chown(path.constData(), nobody, nobody) == 0);
        QVERIFY(WriteINI(home.path("m.ini"), "KESSARO", "K", "2", cp949));
        // The first write changes a key, the second adds one; after both, mode and owner must be
        // unchanged.
        QVERIFY(WriteINI(home.path("m.ini"), "KESSARO", "L", "3", cp949));
        QCOMPARE(home.read("m.ini"), QByteArray("[KESSARO]\r\nK=2\r\nL=3\r\n"));
        struct stat st {};
        QVERIFY(stat(path.constData(), &st) == 0);
        // 07777 keeps the permission bits together with the set-id and sticky bits.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(st.st_uid, nobody);
            QCOMPARE(st.st_gid, gid_t(nobody));
        }
#endif
    }

    // A file another process holds without delete sharing cannot be replaced on Windows; the
    // write fails after its retries and leaves the old bytes and no temporary file.
    void heldFileKeepsItsBytes()
    {
#ifndef Q_OS_WIN
        QSKIP("only Windows refuses to replace a file that is open");
#else
        TempHome home;
        const QByteArray before = "[KESSARO]\r\nK=1\r\n";
        home.write("h.ini", before);
        const std::wstring path = home.path("h.ini").toStdWString();
        // Opened with read and write sharing but no delete sharing, so the file cannot be replaced
        // while it is held.
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const bool written = WriteINI(home.path("h.ini"), "KESSARO", "K", "2", cp949);
        CloseHandle(held);
        QVERIFY(!written);
        QCOMPARE(home.read("h.ini"), before);
        // No temporary file is left beside it after the failed write.
        QCOMPARE(QFileInfo(home.path("h.ini")).dir().entryList({"h.ini*"}, QDir::Files), QStringList{"h.ini"});
        // Once the handle is closed the same write succeeds.
        QVERIFY(WriteINI(home.path("h.ini"), "KESSARO", "K", "2", cp949)); // released: written
        QCOMPARE(home.read("h.ini"), QByteArray("[KESSARO]\r\nK=2\r\n"));
#endif
    }

    void firstStartWritesAllKeysInOrder()
    {
        TempHome home;
        // With no file present, loadSettings writes every key of settingKeys in order, each with
        // its default, under [KESSARO].
        loadSettings(home.ctx);
        QByteArray want = "[KESSARO]\r\n";
        for (const SettingKey &k : settingKeys())
            want += ansi(QString::fromUtf8(k.name)) + '=' + k.defaultValue + "\r\n";
        QCOMPARE(home.read("TOLVANEX.ini"), want);
        QVERIFY(want.contains(QByteArray::fromHex("B9D9C4DAB5E5C0DAB8AEBCF6") + "=")); // 바코드자리수 in CP949
        QCOMPARE(home.ctx.settings.LIB_NAME, QStringLiteral("zu"));
        QCOMPARE(home.ctx.settings.SETTING_BA, QStringLiteral("9600,N,8,1"));
    }

    void missingKeysAppendedAfterExistingOnes()
    {
        TempHome home;
        // A lowercase section, blanks around sql1's key and value, an unknown key and a later
        // section, all of which must stay.
        home.write("TOLVANEX.ini", "[kessaro]\r\nsql1 = select 1 \r\nLIB_NAME=dizi\r\nEXTRA=keep\r\n[LOCAL]\r\nX=1\r\n");
        loadSettings(home.ctx);
        const QList<QByteArray> lines = home.read("TOLVANEX.ini").split('\n');
        // Existing lines keep their bytes, blanks included.
        QCOMPARE(lines[1], QByteArray("sql1 = select 1 \r"));
        QCOMPARE(lines[2], QByteArray("LIB_NAME=dizi\r"));
        QCOMPARE(lines[3], QByteArray("EXTRA=keep\r"));
        // The keys the file lacks follow EXTRA, starting from DEPT_NAME.
        QCOMPARE(lines[4], QByteArray("DEPT_NAME=\r"));
        QCOMPARE(lines[5], QByteArray("COM_PORT=1\r"));
        // The 34 lacking keys fill indexes 4 to 37 and end with 포트전송, so [LOCAL] follows at index
        // 38.
        QCOMPARE(lines[4 + 34 - 1], ansi(QStringLiteral("포트전송=")) + '\r');
        QCOMPARE(lines[4 + 34], QByteArray("[LOCAL]\r"));
        // The value is read trimmed although its line keeps the blanks.
        QCOMPARE(home.ctx.settings.SQL1, QStringLiteral("select 1"));
        QCOMPARE(home.ctx.settings.LIB_NAME, QStringLiteral("dizi"));
    }

    void readOnlyConfigLogsEachKey()
    {
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        home.write("TOLVANEX.ini", "[KESSARO]\r\nLIB_NAME=  vevo \r\n");
        // Read-only, so every write-back during loadSettings fails and is logged.
        QFile::setPermissions(home.path("TOLVANEX.ini"), QFile::ReadOwner);
        loadSettings(home.ctx);
        // The value is still read trimmed, and the keys the file lacks take their defaults.
        QCOMPARE(home.ctx.settings.LIB_NAME, QStringLiteral("vevo"));
        QCOMPARE(home.ctx.settings.COM_PORT, QStringLiteral("1"));
        const QString log = cp949.decode(home.read("reader_1205.log"));
        // One failure line for each key written back, 36 in all, the first for LIB_NAME and one of
        // them for 포트전송.
        QCOMPARE(log.count(QStringLiteral("INI파일에 쓰기가 실패하였습니다. [")), 36);
        QVERIFY(log.startsWith(QStringLiteral("[20261205:180127] : INI파일에 쓰기가 실패하였습니다. [LIB_NAME]\r\n")));
        QVERIFY(log.contains(QStringLiteral("[포트전송]\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
