/*
 * Decides whether the command line asked for an operator command and runs it without the tray. The
 * arguments after the program name become a string list, and flags are matched anywhere in it.
 * `--check` runs the self-check and streams its rows to standard output. `--status` sends one
 * request line to the running instance and copies the answer out. Otherwise nullopt lets the
 * caller start as usual. Each branch builds its own QCoreApplication only when it is taken.
 */
#include "ops/ops_commands.h"

#include "ops/run_check.h"
#include "platform/instance_request.h"
#include "platform/program_home.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

std::optional<int> runOpsCommand(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool json = args.contains(QLatin1String("--json"));
    if (args.contains(QLatin1String("--check"))) {
        // runCheck waits in this application's event loop, and applicationFilePath needs the
        // application to exist.
        QCoreApplication app(argc, argv);
        return runCheck(programHome(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), json,
                        [](const QByteArray &out) {
                            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
                            std::fflush(stdout); // each row as soon as it is checked
                        });
    }
    if (args.contains(QLatin1String("--status"))) {
        QCoreApplication app(argc, argv);
        const qsizetype format = args.indexOf(QLatin1String("--format"));
        // openmetrics outranks --json, so "--status --json --format openmetrics" sends "status
        // openmetrics". A `--format` with any other value, or none, falls back to json or plain.
        const bool metrics = format >= 0 && args.value(format + 1) == u"openmetrics";
        const QByteArray request = metrics ? "status openmetrics" : json ? "status json" : "status";
        const std::optional<QByteArray> answer = askRunningInstance(programHome(), request);
        // Both a failed connection and an empty answer come back as nullopt, and both exit with
        // status 1.
        if (!answer) {
            std::fputs("gatebridge: no running instance answered\n", stderr);
            return 1;
        }
        std::fwrite(answer->constData(), 1, size_t(answer->size()), stdout);
        return 0;
    }
    return std::nullopt;
}
