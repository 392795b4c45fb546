#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a program built with the project (a tool), to its end: exit code, standard
// output and standard error (UTF-8). Waits as long as a slow machine needs.
struct ToolRun {
    int exitCode = -1;
    QString out, err;

    // Lines without their ends.
    QStringList outLines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
    // The lines of standard error that echo the log ("log: " + message), without the prefix.
    QStringList logLines() const
    {
        QStringList lines;
        for (const QString &line : err.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("log: ")))
                lines << line.mid(5);
        return lines;
    }
};

namespace toolrun {

// A run in which the program never ran: its process could not be created, or (Windows) a
// DLL's start-up failed before its main, STATUS_DLL_INIT_FAILED. Such a run says nothing about
// the program, so it is tried again; every other end is reported as it came.
inline bool neverRan(const QProcess &p, bool finished)
{
    if (!finished)
        return p.error() == QProcess::FailedToStart;
    return p.exitStatus() == QProcess::CrashExit && quint32(p.exitCode()) == 0xC0000142u;
}

} // namespace toolrun

// `program` is a path below the build folder, e.g. "tools/gatebridge-decode/gatebridge-decode".
inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    bool finished = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        p.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/") + program, arguments);
        finished = p.waitForFinished(120000);
        if (!toolrun::neverRan(p, finished))
            break;
        qWarning("%s did not start (%s), trying again", qPrintable(program), qPrintable(p.errorString()));
    }
    ToolRun r;
    if (!finished) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish: ") + p.errorString();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Windows' text-mode line ends (CR LF) read as LF, so expectations hold on both systems.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    r.err = QString::fromUtf8(p.readAllStandardError()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (p.exitStatus() != QProcess::NormalExit)
        r.err += QStringLiteral("\n[ended abnormally: %1, exit code 0x%2]").arg(p.errorString()).arg(quint32(p.exitCode()), 0, 16);
    return r;
}
