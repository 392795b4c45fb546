#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

// The environment for starting the tray program in a test: its own home, no display, and
// dialogs answered on stderr.
inline QProcessEnvironment headlessProgramEnv(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GATEBRIDGE_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("GATEBRIDGE_DIALOGS", "stderr");
    return env;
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
