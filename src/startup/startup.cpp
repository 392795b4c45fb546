/*
 * Runs start-up: the LOCAL section picks the code page, the command line sets logging, then every
 * KESSARO key is read, written back and stored trimmed in ctx.settings. readSettings gives the
 * same values without writing, and logEarly logs one line with a mode borrowed from the command
 * line.
 */
#include "startup/startup.h"

#include "core/text_ops.h"
#include "startup/context.h"
#include "startup/file_save.h"
#include "startup/ini_encoding.h"
#include "startup/ini_file.h"
#include "startup/write_log.h"

#include <QFileInfo>

namespace {

QString readSetting(const Context &ctx, const SettingKey &k)
{
    return GetINI(ctx.iniPath(), QString::fromLatin1(kIniSection), QString::fromUtf8(k.name),
                  QString::fromUtf8(k.defaultValue), ctx.codec);
}

} // namespace

void loadSettings(Context &ctx)
{
    removeSaveStrays(ctx.iniPath()); // what a write killed at the last run left
    QString refused;
    for (const SettingKey &k : settingKeys()) {
        const QString key = QString::fromUtf8(k.name);
        const QString value = readSetting(ctx, k);
        QString why;
        if (!WriteINI(ctx.iniPath(), QString::fromLatin1(kIniSection), key, value, ctx.codec, &why)) {
            // refused holds the previous key's reason, so a run of keys failing alike logs it
            // once: three keys refused for one reason give one WriteINI line and three key lines.
            if (!why.isEmpty() && why != refused) // the reason once, not for every key
                WriteLog(ctx, QStringLiteral("WriteINI: ") + why);
            refused = why;
            WriteLog(ctx, QStringLiteral("INI파일에 쓰기가 실패하였습니다. [") + key + u']');
        }
        // Stored from the read value even when the write failed.
        ctx.settings.*k.member = text::trim(value);
    }
}

void readSettings(Context &ctx)
{
    for (const SettingKey &k : settingKeys())
        ctx.settings.*k.member = text::trim(readSetting(ctx, k));
}

void loadStartup(Context &ctx, const QString &commandLine)
{
    // LOCAL is read with the codec in place before this call; only then can its ANSI_CODE_PAGE,
    // CP949 when absent, replace the codec for all that follows.
    ctx.local = readIniSection(ctx.iniPath(), QString::fromLatin1(kLocalSection), ctx.codec);
    const QString codePage = ctx.localValue(QStringLiteral("ANSI_CODE_PAGE"), QStringLiteral("CP949"));
    if (codePage != ctx.codec.codePage())
        ctx.codec = AnsiCodec(codePage);
    // A false LoggingMain (the usage box, or no event log) is reported, and start-up still goes
    // on.
    if (!LoggingMain(ctx, commandLine))
        ctx.dialogs->show({QStringLiteral("Main:LoggingMain: ") + ctx.LastErrorText, Context::appTitle(),
                           MsgStyle::Critical | MsgStyle::OkOnly});
    // A file an editor saved as UTF-8 is read as such; the log says so, as sites expect CP949.
    if (const IniEncoding encoding = iniFileEncoding(ctx.iniPath()); encoding != IniEncoding::Ansi)
        WriteLog(ctx, QStringLiteral("Main: settings read and written as ") + iniEncodingName(encoding) + QStringLiteral(" [")
                          + ctx.iniPath() + u']');
    // Settings load last, so their write failures reach the logging just set up.
    loadSettings(ctx);
}

void logEarly(Context &ctx, const QString &commandLine, const QString &line)
{
    const QStringList args = SplitCommandLine(commandLine, 10);
    if (args.isEmpty() || args[0].contains(u'?'))
        return;
    const qint16 mode = ctx.LogMode;
    // Borrowed for this one line and restored: a mode of 5 becomes 1, the file alone.
    ctx.LogMode = text::number16(args[0]) & ~LogFlag::EventLog; // the event log is not open yet
    WriteLog(ctx, line);
    ctx.LogMode = mode;
}
