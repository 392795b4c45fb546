#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

// The environment for starting the tray program in a test: its own home, no display, and
// dialogs answered on stderr. On Windows the program keeps its native (hidden) windows, as
// they are what the system talks to: the session end, WM_COPYDATA.
inline QProcessEnvironment headlessProgramEnv(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GATEBRIDGE_HOME", home);
#ifdef Q_OS_WIN
    env.insert("QT_QPA_PLATFORM", "windows");
#else
    env.insert("QT_QPA_PLATFORM", "offscreen");
#endif
    env.insert("GATEBRIDGE_DIALOGS", "stderr");
    return env;
}

#ifdef Q_OS_WIN
// EnumWindows' callback (stdcall on 32-bit Windows, which no lambda converts to): the end of
// the session to each window of the process whose id `param` points to.
inline BOOL CALLBACK sendEndToOwnWindows(HWND window, LPARAM param)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == *reinterpret_cast<DWORD *>(param))
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    return TRUE;
}
#endif

// Ends the tray program as its system ends a session and waits for its end (true once it
// has ended): SIGTERM on Linux; on Windows the end of the session (WM_ENDSESSION) sent to its
// windows, as it refuses every close request. A program still starting may own windows
// before it listens for the end of a session, so the message goes again until it has ended.
inline bool endProgram(QProcess &program)
{
    QDeadlineTimer deadline(60000);
#ifdef Q_OS_WIN
    DWORD pid = DWORD(program.processId());
    while (program.state() == QProcess::Running && !deadline.hasExpired()) {
        EnumWindows(sendEndToOwnWindows, LPARAM(&pid));
        program.waitForFinished(250);
    }
#else
    program.terminate();
    program.waitForFinished(int(deadline.remainingTime()));
#endif
    return program.state() == QProcess::NotRunning;
}

// True once process `pid` holds `device` open: a test waits for this instead of guessing how
// long start-up takes before it pulls a reader out.
inline bool holdsOpen(qint64 pid, const QString &device)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == device)
            return true;
    return false;
}
