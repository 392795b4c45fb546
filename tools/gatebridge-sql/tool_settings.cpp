/*
 * Fills a Context's settings for one tool run from an optional INI file and then from key=value
 * overrides.
 */
#include "tool_settings.h"

#include "startup/context.h"
#include "startup/ini_file.h"

#include <QFileInfo>

namespace {

void readConfigFile(Context &ctx, const QString &file)
{
    ctx.local = readIniSection(file, QString::fromLatin1(kLocalSection), ctx.codec);
    // The LOCAL section is read first because its ANSI_CODE_PAGE picks the codec for every setting
    // read after it; the LOCAL section itself is read with the codec held before.
    const QString codePage = ctx.localValue(QStringLiteral("ANSI_CODE_PAGE"), ctx.codec.codePage());
    if (codePage != ctx.codec.codePage())
        ctx.codec = AnsiCodec(codePage);
    const QString section = QString::fromLatin1(kIniSection);
    for (const SettingKey &k : settingKeys())
        ctx.settings.*k.member =
            GetINI(file, section, QString::fromUtf8(k.name), QString::fromUtf8(k.defaultValue), ctx.codec).trimmed();
}

} // namespace

bool loadToolSettings(Context &ctx, const ToolOptions &options, QString &error)
{
    if (!options.configFile.isEmpty()) {
        if (!QFileInfo(options.configFile).isFile()) {
            error = QStringLiteral("no such file: ") + options.configFile;
            return false;
        }
        readConfigFile(ctx, options.configFile);
    }
    // Overrides apply after the file, in order; the first unknown key stops the load, with earlier
    // overrides already applied.
    for (const auto &[key, value] : options.sets) {
        QString *member = ctx.settings.find(key);
        if (!member) {
            error = QStringLiteral("not a setting: ") + key;
            return false;
        }
        *member = value.trimmed();
    }
    return true;
}
