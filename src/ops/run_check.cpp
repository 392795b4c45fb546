/*
 * Runs the self-check against a Context set up the way the service sets one up. It reads the local
 * section, settles the ANSI code page, then loads the settings. The checks run in a fixed order on
 * one CheckTable. Rows are printed as they are added, or the JSON is printed once at the end, and
 * the table's exit status is returned.
 */
#include "ops/run_check.h"

#include "ops/check_delivery.h"
#include "ops/check_ini.h"
#include "ops/check_ports.h"
#include "ops/check_sources.h"
#include "ops/check_table.h"
#include "startup/context.h"
#include "startup/ini_file.h"
#include "startup/startup.h"

int runCheck(const QString &home, const QString &exeName, bool json, const std::function<void(const QByteArray &)> &print)
{
    Context ctx;
    ctx.home = home;
    ctx.exeName = exeName;
    // The local section is read with the default codec because ANSI_CODE_PAGE itself lives in it.
    // When that page (CP949 if absent) differs, the codec is replaced before readSettings runs.
    ctx.local = readIniSection(ctx.iniPath(), QString::fromLatin1(kLocalSection), ctx.codec);
    const QString codePage = ctx.localValue(QStringLiteral("ANSI_CODE_PAGE"), QStringLiteral("CP949"));
    if (codePage != ctx.codec.codePage())
        ctx.codec = AnsiCodec(codePage);
    readSettings(ctx);

    CheckTable table;
    // onRow is set only for text output, so in JSON mode nothing is printed until every check has
    // run.
    if (!json)
        table.onRow = [&print](const CheckRow &row) { print(rowText(row).toUtf8()); };
    checkIniFile(table, ctx);
    checkPorts(table, ctx);
    checkDataSources(table, ctx);
    checkWebAddresses(table, ctx);
    checkDelivery(table, ctx);
    checkLogFolder(table, ctx);
    checkCaptureFolder(table, ctx);
    checkMetricsFile(table, ctx);
    if (json)
        print(table.json());
    return table.exitStatus();
}
