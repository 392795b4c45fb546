/*
 * Checks the INI file in three rows: whether it can be read and saved, keys the service does not
 * know, and values it would cut, reject or read as off. The file is read once into lines before
 * the key and value rows run, and both rows walk that same list. [LOCAL] keys are matched against
 * a fixed upper-case list, [KESSARO] keys against settingKeys(), and keys of other sections count
 * as known. Values are checked for their encoded length in every section. [LOCAL] values are
 * checked against fixed choices, code pages and number ranges, and flags in other sections against
 * Y or N.
 */
#include "ops/check_ini.h"

#include "ops/check_table.h"
#include "ops/ini_lines.h"
#include "startup/context.h"
#include "startup/settings.h"

#include <QFileInfo>
#include <QSet>

namespace {

// The [LOCAL] keys the service and its adapters read.
const QSet<QString> &knownLocalKeys()
{
    // Keys are matched against line.key.toUpper(), so every entry here must stay upper-case.
    static const QSet<QString> keys{
        "ANSI_CODE_PAGE", "DB_LOGIN_TIMEOUT", "DB_QUERY_TIMEOUT", "SERIAL_DEVICE_DIR", "KEYSTROKE_BACKEND",
        "COPYDATA_SOCKET_DIR", "QR_AUTH_URL", "WEB_TIMEOUT_SEC", "WEB_MAX_ANSWER_KB", "WEB_CLIENT_IP",
        "WEB_CLIENT_IP_WONKWANG", "SENDEC_LIBRARY", "DODIVA_LIBRARY", "MIFARE_KEY_LIBRARY", "READ_MAX_BYTES",
        "REPEAT_SUPPRESS_MS", "CAPTURE_DIR", "CAPTURE_KEEP_FILES", "METRICS_FILE"};
    return keys;
}

// A linear, case-insensitive search by name; nullptr when the key is unknown.
const SettingKey *settingKey(const QString &key)
{
    for (const SettingKey &k : settingKeys())
        if (QString::fromUtf8(k.name).compare(key, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The settings that are on when exactly "Y": those off by default, and serial forwarding.
bool isFlag(const QString &key)
{
    const SettingKey *k = settingKey(key);
    // A setting counts as a flag when its default is exactly "N", or when it is PORT_FORWARD_YN.
    return k && (qstrcmp(k->defaultValue, "N") == 0 || k->member == &Settings::PORT_FORWARD_YN);
}

// Whole numbers the [LOCAL] keys take, with their range; others keep their default.
struct NumberKey {
    const char *key;
    qint64 low, high;
};
// Both bounds are inclusive, e.g. REPEAT_SUPPRESS_MS may be 0, and READ_MAX_BYTES may be at most 1
// << 30 = 1073741824.
constexpr NumberKey kNumberKeys[] = {
    {"DB_LOGIN_TIMEOUT", 1, 3600}, {"DB_QUERY_TIMEOUT", 1, 3600},     {"WEB_TIMEOUT_SEC", 1, 2147483},
    {"WEB_MAX_ANSWER_KB", 1, 1048576}, {"READ_MAX_BYTES", 1, 1 << 30}, {"REPEAT_SUPPRESS_MS", 0, 86400000},
    {"CAPTURE_KEEP_FILES", 1, 3650}};

QString numberProblem(const IniLine &line)
{
    // A key that is not in the table matches no entry and gets an empty problem.
    for (const NumberKey &n : kNumberKeys) {
        if (line.key.compare(QLatin1String(n.key), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        // The value is already trimmed, so "10s" or "" fail the parse and "-5" fails the range,
        // e.g. REPEAT_SUPPRESS_MS=-5 is below its low of 0.
        const qint64 v = line.value.toLongLong(&ok);
        if (!ok || v < n.low || v > n.high)
            return QStringLiteral("%1=%2 is not a whole number from %3 to %4, the default applies")
                .arg(line.key, line.value)
                .arg(n.low)
                .arg(n.high);
    }
    return {};
}

QString valueProblem(const IniLine &line, const AnsiCodec &codec)
{
    // The length is counted in bytes after encoding with the configured code page, for every
    // section, so multibyte text reaches 999 sooner than its character count shows. Only the first
    // problem of a line is returned.
    if (codec.encode(line.value).size() > 999)
        return line.key + QStringLiteral(" is cut to 999 bytes");
    if (line.section == u"LOCAL") {
        // The key matches case-insensitively, but the value must be exactly xtest, stdout or none.
        if (line.key.compare(QLatin1String("KEYSTROKE_BACKEND"), Qt::CaseInsensitive) == 0
            && !QStringList{"xtest", "stdout", "none"}.contains(line.value))
            return QStringLiteral("KEYSTROKE_BACKEND=%1 is none of xtest, stdout, none").arg(line.value);
        // The value is valid when a codec can be built from it on this system.
        if (line.key.compare(QLatin1String("ANSI_CODE_PAGE"), Qt::CaseInsensitive) == 0 && !AnsiCodec(line.value).isValid())
            return QStringLiteral("ANSI_CODE_PAGE=%1 is no code page of this system").arg(line.value);
        return numberProblem(line);
    }
    // isFlag looks the key up by name in any section other than [LOCAL]. There, empty, "Y" and "N"
    // pass, and anything else such as "yes" is reported, because only "Y" turns the setting on.
    if (isFlag(line.key) && !line.value.isEmpty() && line.value != u"Y" && line.value != u"N")
        return QStringLiteral("%1=%2 is off: only Y turns it on").arg(line.key, line.value);
    return {};
}

// The order sets the severity: a missing or unreadable file fails, while a file the service can
// read but not save only warns.
CheckResult fileAccess(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return CheckResult::fail(path + QStringLiteral(" not found: the service starts on defaults and writes them there"));
    if (!file.isReadable())
        return CheckResult::fail(path + QStringLiteral(" cannot be read"));
    // The service reads it all the same; what it cannot do is save: a save writes a new file
    // beside the old one and puts it in its place, so the folder must take new files.
    const bool writeBit = file.permissions().testAnyFlags(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    // The file passes only with at least one write permission bit set and write access for this
    // process.
    if (!writeBit || !file.isWritable())
        return CheckResult::warn(path + QStringLiteral(" is read-only: settings cannot be saved from the window"));
    // Saving makes a new file in the folder, so a writable file in a read-only folder still warns.
    if (!QFileInfo(file.absolutePath()).isWritable())
        return CheckResult::warn(file.absolutePath()
                                 + QStringLiteral(" takes no new file: settings cannot be saved from the window"));
    return CheckResult::ok(path + QStringLiteral(" found, readable and writable"));
}

} // namespace

void checkIniFile(CheckTable &table, const Context &ctx)
{
    const QString path = ctx.iniPath();
    table.add(QStringLiteral("INI file"), [&] { return fileAccess(path); });
    // An unopenable file yields an empty list, so the key and value rows then report OK and only
    // the first row shows the problem.
    const QList<IniLine> lines = readIniLines(path, ctx.codec);
    table.add(QStringLiteral("INI keys"), [&] {
        QStringList unknown;
        for (const IniLine &line : lines) {
            // [LOCAL] keys must be in the fixed list and [KESSARO] keys must be settings, while
            // keys in any other section are accepted.
            const bool known = line.section == u"LOCAL" ? knownLocalKeys().contains(line.key.toUpper())
                                                         : line.section != u"KESSARO" || settingKey(line.key);
            if (!known)
                unknown.append(u'[' + line.section + u']' + line.key);
        }
        return unknown.isEmpty() ? CheckResult::ok(QStringLiteral("every key is known"))
                                 : CheckResult::fail(QStringLiteral("keys the service does not know: ") + unknown.join(u", "));
    });
    table.add(QStringLiteral("INI values"), [&] {
        QStringList problems;
        for (const IniLine &line : lines)
            if (const QString problem = valueProblem(line, ctx.codec); !problem.isEmpty())
                problems.append(problem);
        return problems.isEmpty() ? CheckResult::ok(QStringLiteral("every value is taken as written"))
                                  : CheckResult::fail(problems.join(u"; "));
    });
}
