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

// `program` is a path below the build folder, e.g. "tools/gatebridge-decode/gatebridge-decode".
inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/") + program, arguments);
    ToolRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Windows' text-mode line ends (CR LF) read as LF, so expectations hold on both systems.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    r.err = QString::fromUtf8(p.readAllStandardError()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (p.exitStatus() != QProcess::NormalExit)
        r.err += QStringLiteral("\n[ended abnormally: %1, exit code %2]").arg(p.errorString()).arg(p.exitCode());
    return r;
}
