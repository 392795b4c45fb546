// INI reader and writer: a value written under any section and key of any file reads back
// as written (on one line, trimmed, cut to 999 bytes), writing back what was read changes
// no byte (as the settings loader does at every start), and the other keys of the section
// and another section read as before.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "startup/ini_file.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

QByteArray trimBlanks(QByteArray b)
{
    while (!b.isEmpty() && isBlank(b.front()))
        b.remove(0, 1);
    while (!b.isEmpty() && isBlank(b.back()))
        b.chop(1);
    return b;
}

QByteArray without(QByteArray b, const char *chars)
{
    for (const char *c = chars; *c; ++c)
        b.replace(*c, QByteArray());
    return b;
}

// A name the file can hold on a line of its own: no line end, no closing bracket for a
// section, no "=" for a key, a key that looks like no section header, no outer blanks.
QByteArray sectionBytes(const QByteArray &raw) { return trimBlanks(without(raw, "]\n\r")); }
QByteArray keyBytes(const QByteArray &raw)
{
    QByteArray k = trimBlanks(without(raw, "=\n\r"));
    while (k.startsWith('['))
        k = trimBlanks(k.mid(1));
    return k;
}

// The bytes a value is stored as: on one line (a CR becomes a blank), without outer blanks.
QByteArray storedBytes(const QByteArray &value)
{
    return trimBlanks(QByteArray(value).replace('\r', ' '));
}

QString readsBackAs(const QByteArray &value, const AnsiCodec &codec)
{
    QString v = codec.decode(storedBytes(value).left(999));
    if (v.endsWith(QChar(0)))
        v.chop(1);
    return v;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    fuzzRequire(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                "the scratch INI file can be written");
}

// The section's keys other than `key`.
QHash<QString, QString> otherKeys(const QString &file, const QString &section, const QString &key,
                                  const AnsiCodec &codec)
{
    QHash<QString, QString> keys = readIniSection(file, section, codec);
    keys.removeIf([&key](const auto &entry) {
        return entry.key().compare(key, Qt::CaseInsensitive) == 0 || entry.key() == key.toUpper();
    });
    return keys;
}

} // namespace

GB_FUZZ_TARGET(ini_file)
{
    static const QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/gb-fuzz-XXXXXX")
                                                                           : QString());
    static const AnsiCodec codec;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));

    FuzzInput in(data, size);
    const QString section = codec.decode(sectionBytes(in.bytes(24)));
    const QString key = codec.decode(keyBytes(in.bytes(24)));
    const QByteArray valueBytes = without(in.bytes(1100), "\n");
    const QString value = codec.decode(valueBytes);
    const QString other = codec.decode(sectionBytes(in.bytes(24)));
    writeFile(path, in.rest());

    const QHash<QString, QString> othersBefore = otherKeys(path, section, key, codec);
    const QHash<QString, QString> otherSectionBefore = readIniSection(path, other, codec);
    fuzzRequire(WriteINI(path, section, key, value, codec), "WriteINI succeeds on a writable file");
    const QString read = GetINI(path, section, key, QStringLiteral("<none>"), codec);
    fuzzRequire(read == readsBackAs(valueBytes, codec), "the value reads back as written");
    const QByteArray once = fileBytes(path);
    fuzzRequire(WriteINI(path, section, key, read, codec), "writing back succeeds");
    if (codec.encode(read) == storedBytes(valueBytes)) // neither cut nor ending in a zero byte
        fuzzRequire(fileBytes(path) == once, "writing back the value as read changes no byte");
    fuzzRequire(otherKeys(path, section, key, codec) == othersBefore, "the section's other keys stay");
    if (other.compare(section, Qt::CaseInsensitive) != 0)
        fuzzRequire(readIniSection(path, other, codec) == otherSectionBefore, "another section stays");
}
