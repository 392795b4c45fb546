/*
 * Reads the --config and --set tool options and applies them to a Context. The config file's LOCAL
 * section is read first and may switch the codec. The KESSARO section is then decoded with that
 * codec, and each --set is applied afterwards in order, so a --set overrides the file's value for
 * the same key.
 */
#include "config_options.h"

#include "startup/context.h"
#include "startup/ini_file.h"

#include <QFileInfo>

namespace {

void readConfigFile(Context &ctx, const QString &file)
{
    // LOCAL is read with the current codec before the settings, because its ANSI_CODE_PAGE can
    // replace ctx.codec, and the settings below must be decoded with the replaced codec.
    ctx.local = readIniSection(file, QString::fromLatin1(kLocalSection), ctx.codec);
    const QString codePage = ctx.localValue(QStringLiteral("ANSI_CODE_PAGE"), ctx.codec.codePage());
    if (codePage != ctx.codec.codePage())
        ctx.codec = AnsiCodec(codePage);
    const QString section = QString::fromLatin1(kIniSection);
    for (const SettingKey &k : settingKeys())
        ctx.settings.*k.member =
            GetINI(file, section, QString::fromUtf8(k.name), QString::fromUtf8(k.defaultValue), ctx.codec).trimmed();
}

} // namespace

OptionTaken takeConfigOption(const QStringList &args, qsizetype &i, ConfigOptions &options)
{
    const QString &a = args[i];
    if (a != u"--config" && a != u"--set")
        return OptionTaken::No;
    // A flag given as the last argument is malformed, and `i` is left on the flag.
    if (i + 1 >= args.size())
        return OptionTaken::Malformed;
    // `i` now points at the value, and the caller's own increment moves past it.
    const QString value = args[++i];
    if (a == u"--config") {
        options.configFile = value;
        return OptionTaken::Yes;
    }
    if (!value.contains(u'='))
        return OptionTaken::Malformed;
    // The split is at the first '=' only, so "A=b=c" gives the key "A" and the value "b=c".
    options.sets.append({value.section(u'=', 0, 0), value.section(u'=', 1)});
    return OptionTaken::Yes;
}

bool applySetting(Context &ctx, const QString &key, const QString &value, SetKeys keys)
{
    // Setting names are tried first and their value is trimmed; a [LOCAL] key is stored
    // upper-cased with its value untouched.
    if (QString *member = ctx.settings.find(key)) {
        *member = value.trimmed();
        return true;
    }
    if (keys == SetKeys::SettingsOnly)
        return false;
    ctx.local.insert(key.toUpper(), value);
    return true;
}

bool loadToolSettings(Context &ctx, const ConfigOptions &options, SetKeys keys, QString &error)
{
    // With no config file, the defaults stay in place and only the --set pairs are applied.
    if (!options.configFile.isEmpty()) {
        if (!QFileInfo(options.configFile).isFile()) {
            error = QStringLiteral("no such file: ") + options.configFile;
            return false;
        }
        readConfigFile(ctx, options.configFile);
    }
    for (const auto &[key, value] : options.sets) {
        // The loop stops at the first rejected key, and the sets before it have already been
        // applied to ctx.
        if (!applySetting(ctx, key, value, keys)) {
            error = QStringLiteral("not a setting: ") + key;
            return false;
        }
    }
    return true;
}
