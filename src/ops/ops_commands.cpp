#include "ops/ops_commands.h"

#include "ops/run_check.h"
#include "startup/startup.h"

#include <QCoreApplication>
#include <QStringList>

std::optional<int> runOpsCommand(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (!args.contains(QLatin1String("--check")))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    return runCheck(programHome(), args.contains(QLatin1String("--json")));
}
