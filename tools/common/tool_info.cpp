/*
 * Answers --version or --help found anywhere in the arguments, checking --version first so it wins
 * when both appear; otherwise returns nothing and the tool goes on.
 */
#include "tool_info.h"

#include "core/version.h"

#include <cstdio>

std::optional<int> answerToolInfo(const QStringList &arguments, const char *tool, const QString &usage)
{
    if (arguments.contains(QLatin1String("--version"))) {
        std::printf("%s %s\n", tool, gatebridgeVersion().toLatin1().constData());
        return 0;
    }
    if (arguments.contains(QLatin1String("--help"))) {
        std::fputs(usage.toUtf8().constData(), stdout);
        return 0;
    }
    return std::nullopt;
}
