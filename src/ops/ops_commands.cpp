#include "ops/ops_commands.h"

#include "ops/run_check.h"
#include "startup/startup.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

std::optional<int> runOpsCommand(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (!args.contains(QLatin1String("--check")))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QByteArray out;
    const int status = runCheck(programHome(), args.contains(QLatin1String("--json")), out);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return status;
}
