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
        QCoreApplication app(argc, argv);
        QByteArray out;
        const int status =
            runCheck(programHome(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), json, out);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        return status;
    }
    if (args.contains(QLatin1String("--status"))) {
        QCoreApplication app(argc, argv);
        const std::optional<QByteArray> answer = askRunningInstance(programHome(), json ? "status json" : "status");
        if (!answer) {
            std::fputs("gatebridge: no running instance answered\n", stderr);
            return 1;
        }
        std::fwrite(answer->constData(), 1, size_t(answer->size()), stdout);
        return 0;
    }
    return std::nullopt;
}
