// The tray program as a user starts it: first start in an empty home, second start.
#include "core/ansi_codec.h"
#include "program_env.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// The built program, at a path fixed at build time; every test but the installed one starts this
// file directly.
const QString kProgram = QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge");

// Gives an empty array when the file cannot be opened, so a poll on a file not yet written sees no
// match instead of failing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifndef Q_OS_WIN
// The home `gatebridge --help` names, run with `env` and `extra` variables.
QString homeNamedByHelp(const QString &program, QProcessEnvironment env, const QList<QPair<QString, QString>> &extra = {})
{
    // env is a copy, so the extra variables reach only this one run.
    for (const auto &[name, value] : extra)
        env.insert(name, value);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {"--help"});
    // A hung or failed run yields a marker text, so the caller's comparison fails visibly instead
    // of matching an empty path.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(no answer)");
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const qsizetype at = out.indexOf(QLatin1String("\nhome: "));
    // Takes the text after "\nhome: " (7 characters) up to " (TOLVANEX.ini": "...\nhome:
    // /u/.config/gatebridge (TOLVANEX.ini ..." gives "/u/.config/gatebridge"; without such a line
    // the whole output is returned, so the failure message shows it.
    return at < 0 ? out : out.mid(at + 7).section(QLatin1String(" (TOLVANEX.ini"), 0, 0);
}
#endif

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    // Starts the program in an empty home, waits for its settings, then starts it again in the
    // same home and checks that the second start is turned away without touching the first one's
    // files.
    void firstAndSecondStart()
    {
        QTemporaryDir home;
        const QString ini = home.filePath("TOLVANEX.ini");
        // The program runs on the real clock, so the log name takes today's month and day.
        const QString log = home.filePath("gatebridge_" + QDate::currentDate().toString("MMdd") + ".log");

        QProcess first;
        first.setProcessEnvironment(headlessProgramEnv(home.path()));
        first.start(kProgram, {"9", "1"});
        QVERIFY(first.waitForStarted());
        // Polls up to ten seconds for the entry in its encoded bytes, since the file is compared
        // in the codepage AnsiCodec writes, not in UTF-8.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(ini).contains(AnsiCodec().encode(QStringLiteral("포트전송=N"))), 10000);

        const QByteArray iniBytes = readAll(ini);
        QVERIFY(iniBytes.startsWith("[KESSARO]\r\nLIB_NAME=zu\r\nDEPT_NAME=\r\nCOM_PORT=1\r\n"));
        QCOMPARE(iniBytes.count("\r\n"), 37);
        // Only the first log line is checked, and only its end, since it begins with the varying
        // date and time.
        const QString firstLine = AnsiCodec().decode(readAll(log)).section(QStringLiteral("\r\n"), 0, 0);
        QVERIFY2(firstLine.endsWith(QStringLiteral("] : gatebridge Ver.1.0.0 프로그램이 테스트 모드로 시작되었습니다.")),
                 qPrintable(firstLine));

        // Taken before the second start to prove afterwards that the file was not rewritten, not
        // merely left with equal content.
        const QDateTime modified = QFileInfo(ini).lastModified();
        QProcess second;
        second.setProcessEnvironment(headlessProgramEnv(home.path()));
        second.start(kProgram, {"9", "1"});
        // Unlike the first, this run must end by itself with exit code 0, reporting its refusal on
        // standard error.
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("이 프로그램은 두번 실행될 수 없슴니다.")));
        QCOMPARE(readAll(ini), iniBytes);
        QCOMPARE(QFileInfo(ini).lastModified(), modified);
        QVERIFY(!readAll(log).contains("start refused")); // the running one's log is not the refused start's
        QCOMPARE(first.state(), QProcess::Running);

        QVERIFY(endProgram(first));
    }

    // Answered before anything starts: no settings file, no log, no instance.
    void infoAndUnknownOptionsTouchNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage: gatebridge [MODE [TEST]]" << "";
        QTest::newRow("-h") << QStringList{"9", "-h"} << 0 << "usage: gatebridge [MODE [TEST]]" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "gatebridge 1.0.0\n" << "";
        // A misspelt option exits with 2 and puts the error and then the usage on standard error,
        // nothing on standard output.
        QTest::newRow("--chek") << QStringList{"--chek"} << 2 << "" << "gatebridge: unknown option --chek\nusage: gatebridge";
        QTest::newRow("--json alone") << QStringList{"9", "--json"} << 2 << "" << "gatebridge: unknown option --json\n";
    }
    void infoAndUnknownOptionsTouchNothing()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir home;
        QProcess p;
        p.setProcessEnvironment(headlessProgramEnv(home.path()));
        p.start(kProgram, arguments);
        QVERIFY(p.waitForFinished(60000));
        QTEST(p.exitCode(), "exitCode");
        QFETCH(QString, out);
        QFETCH(QString, err);
        // a Windows console program's text mode writes CR LF
        const QString gotOut = QString::fromLocal8Bit(p.readAllStandardOutput().replace("\r\n", "\n"));
        const QString gotErr = QString::fromLocal8Bit(p.readAllStandardError().replace("\r\n", "\n"));
        // An empty expectation demands an empty stream; otherwise the output only has to begin
        // with it, so trailing usage lines need not be listed.
        QVERIFY2(out.isEmpty() ? gotOut.isEmpty() : gotOut.startsWith(out), qPrintable(gotOut));
        QVERIFY2(err.isEmpty() ? gotErr.isEmpty() : gotErr.startsWith(err), qPrintable(gotErr));
        QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // An installed program (its folder not the user's to write) keeps its home in the user's
    // configuration folder; --help names it, and --status typed in a shell finds the instance
    // the session started there, neither of them told where it is.
    void installedProgramFindsItsHome()
    {
#ifdef Q_OS_WIN
        QSKIP("the program's folder would need its Qt libraries beside it");
#else
        // The folder lies in the build directory beside the program so a hard link can stand for
        // an installed copy; user serves as HOME.
        QTemporaryDir bin(QStringLiteral(GATEBRIDGE_BIN_DIR "/installed-XXXXXX")), user;
        const QString program = bin.filePath("gatebridge");
        // Linking can fail, for example across file systems; a plain copy is made then.
        if (::link(QFile::encodeName(kProgram).constData(), QFile::encodeName(program).constData()) != 0)
            QVERIFY(QFile::copy(kProgram, program));
        // With both home variables removed, HOME is what leads the program to its configuration
        // folder.
        QProcessEnvironment env = headlessProgramEnv(QString());
        env.remove("GATEBRIDGE_HOME");
        env.remove("XDG_CONFIG_HOME");
        env.insert("HOME", user.path());
        const QString config = QDir(user.path()).filePath(".config/gatebridge");

        // Not writable, so --help must name the configuration folder; GATEBRIDGE_HOME still
        // overrides that.
        QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        QCOMPARE(homeNamedByHelp(program, env), config);
        QCOMPARE(homeNamedByHelp(program, env, {{"GATEBRIDGE_HOME", user.path()}}), user.path());
        QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // the superuser may write every installed folder: its rights alone make no home
        QCOMPARE(homeNamedByHelp(program, env), ::geteuid() == 0 ? config : bin.path());
        // A settings file already in the folder makes the program's folder the home even for the
        // superuser; it is removed so the session below uses the configuration folder.
        QFile(bin.filePath("TOLVANEX.ini")).open(QIODevice::WriteOnly);
        QCOMPARE(homeNamedByHelp(program, env), bin.path());
        QFile::remove(bin.filePath("TOLVANEX.ini"));

        // Read-only again, so the session has to create its home under ~/.config/gatebridge.
        QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::ExeOwner);
        QProcess session;
        session.setProcessEnvironment(env);
        session.start(program, {"1"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(config).filePath("TOLVANEX.ini")), 20000);
        // Succeeds only when --status, run with the same environment, finishes with exit code 0;
        // retried for up to 30 seconds while the session gets ready.
        const auto statusAnswers = [&] {
            QProcess status;
            status.setProcessEnvironment(env);
            status.start(program, {"--status"});
            return status.waitForFinished(60000) && status.exitCode() == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(statusAnswers(), 30000);
        QVERIFY(endProgram(session));
        // Write permission is restored so the temporary directory can remove its entries when it
        // is destroyed.
        QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    }

    // A killed instance does no cleanup; the next start in the same home must run rather than be
    // refused as a second instance.
    void crashedInstanceDoesNotBlockTheNext()
    {
        QTemporaryDir home;
        QProcess crashed;
        crashed.setProcessEnvironment(headlessProgramEnv(home.path()));
        crashed.start(kProgram, {"1"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("TOLVANEX.ini")), 10000);
        crashed.kill();
        QVERIFY(crashed.waitForFinished(60000));

        QProcess next;
        next.setProcessEnvironment(headlessProgramEnv(home.path()));
        next.start(kProgram, {"1"});
        QVERIFY(!next.waitForFinished(1500)); // still running: it took over the lock
        QVERIFY(endProgram(next));
    }

    // Logging off asks like the close box and is refused; a session that ends all the same
    // unloads the window and ends the program.
    void sessionEndIsRefusedThenEnds()
    {
#ifndef Q_OS_WIN
        QSKIP("WM_QUERYENDSESSION and WM_ENDSESSION are Windows messages");
#else
        QTemporaryDir home;
        QFile ini(home.filePath("TOLVANEX.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // All three COM_PORT keys are 0, and WINDOW_NAME gives the title FindWindowW searches for
        // below.
        ini.write("[KESSARO]\r\nCOM_PORT=0\r\nCOM_PORT_MO=0\r\nCOM_PORT_BA=0\r\n"
                  "S_LOCKER_YN=Y\r\nWINDOW_NAME=GateBridge Session\r\n");
        ini.close();
        QProcess program;
        program.setProcessEnvironment(headlessProgramEnv(home.path()));
        program.start(kProgram, {"1"});
        HWND window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((window = FindWindowW(nullptr, L"GateBridge Session")) != nullptr, 20000);

        // Starts at 1, so reading 0 afterwards proves the window answered with a refusal.
        DWORD_PTR answer = 1;
        QVERIFY(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
        QCOMPARE(answer, DWORD_PTR(0));
        // wParam FALSE says the session is not ending after all, so the program must keep running.
        SendMessageTimeoutW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
        QVERIFY(!program.waitForFinished(1500)); // refused: still running

        QVERIFY(endProgram(program));
        // Ended through endProgram, the program must exit normally with code 0.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
