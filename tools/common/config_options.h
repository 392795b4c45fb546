#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

struct Context;

// The settings options every tool takes: --config FILE and --set KEY=VALUE (in order).
struct ConfigOptions {
    QString configFile;
    QList<std::pair<QString, QString>> sets;
};

enum class OptionTaken { No, Yes, Malformed };

// Takes args[i] (and its value) when it is --config or --set, moving `i` past the value.
OptionTaken takeConfigOption(const QStringList &args, qsizetype &i, ConfigOptions &options);

// Which keys --set accepts: the 36 settings only, or also [LOCAL] keys (any other name).
enum class SetKeys { SettingsOnly, SettingsOrLocal };

// The settings of one run: the defaults, then the KESSARO keys of the config file (read as
// the service reads them, and never written back), its LOCAL section, then each --set.
// False with `error` set for a missing file or, with SettingsOnly, a key that is not a setting.
bool loadToolSettings(Context &ctx, const ConfigOptions &options, SetKeys keys, QString &error);

// One KEY=VALUE onto the context: a setting by its name (the Korean names too), else a
// [LOCAL] key (upper-cased). False for a name that is no setting when `keys` is SettingsOnly.
bool applySetting(Context &ctx, const QString &key, const QString &value, SetKeys keys);
