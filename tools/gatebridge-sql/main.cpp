// gatebridge-sql: checks the data sources and user checks of a site's settings from the
// command line, through the same routines the service uses.
#include "config_options.h"
#include "log_echo.h"
#include "tool_actions.h"
#include "tool_info.h"
#include "tool_options.h"

#include "identify/locker_outcome.h"
#include "platform/console_output.h"
#include "startup/context.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

int runQuery(Context &ctx, const QString &connection, const QString &sql)
{
    const SqlRows rows = RUN_SQL_DSN(ctx, connection, sql, -1);
    echoLogFiles(ctx); // the run's log lines come before its outcome
    if (!ctx.LastErrorText.isEmpty()) {
        std::fprintf(stderr, "RUN_SQL_DSN: %s\n", ctx.LastErrorText.toUtf8().constData());
        return 1;
    }
    QTextStream out(stdout);
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        out << rowLine(rows, row) << '\n';
    return 0;
}

int runUser(Context &ctx, const QString &userId, qint16 issueNo)
{
    if (ctx.settings.SQL1.isEmpty() || ctx.settings.DSN1.isEmpty()) { // every user would be unknown
        std::fprintf(stderr, "gatebridge-sql: --user needs SQL1 and DSN1 (from --config FILE or --set)\n");
        return 2;
    }
    UserRecord record;
    record.UserId = userId;
    record.ReadIssueNo = issueNo;
    const QString outcome = lockerOutcome(ctx, record);
    echoLogFiles(ctx);
    // A data source that failed refuses every user as unknown: that answer would mislead.
    if (!ctx.LastErrorText.isEmpty()) {
        std::fprintf(stderr, "gatebridge-sql: the user checks failed: %s\n", ctx.LastErrorText.toUtf8().constData());
        return 1;
    }
    QTextStream(stdout) << outcome << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    useUtf8ConsoleOutput();
    QCoreApplication app(argc, argv);
    if (const std::optional<int> done = answerToolInfo(app.arguments().mid(1), "gatebridge-sql", toolUsage()))
        return *done;
    QString error;
    const auto options = parseToolOptions(app.arguments().mid(1), error);
    QTemporaryDir logHome;
    Context ctx;
    if (!options || !loadToolSettings(ctx, options->config, SetKeys::SettingsOnly, error)) {
        std::fprintf(stderr, "gatebridge-sql: %s\n%s", error.toUtf8().constData(), toolUsage().toUtf8().constData());
        return 2;
    }
    ctx.home = logHome.path();
    ctx.exeName = QStringLiteral("gatebridge-sql");
    ctx.LogMode = options->logMode.value_or(0);
    const auto echo = std::make_shared<LogEcho>(ctx.LogMode);
    ctx.dialogs = echo;
    ctx.eventLog = echo;
    return options->query ? runQuery(ctx, options->query->first, options->query->second)
                          : runUser(ctx, *options->userId, options->issueNo);
}
