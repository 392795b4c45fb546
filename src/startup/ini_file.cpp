#include "startup/ini_file.h"

#include "startup/file_save.h"
#include "startup/ini_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

constexpr qsizetype kMaxValueBytes = 999;
// A UTF-8 mark that an editor put before the first line: skipped when reading, kept on write
// (the file is then read and written as UTF-8, see ini_encoding.h).
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

struct IniLine {
    QByteArray text; // without its line end
    QByteArray eol;  // "\r\n", "\n" or "" for a last line without one
};

// White space as the private-profile functions skip it (a stray CR included).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

QByteArray trimBlanks(const QByteArray &b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && isBlank(b[s]))
        ++s;
    while (e > s && isBlank(b[e - 1]))
        --e;
    return b.mid(s, e - s);
}

qsizetype markSize(const QByteArray &content)
{
    return content.startsWith(kUtf8Mark) ? qsizetype(sizeof kUtf8Mark - 1) : 0;
}

// Lines end in CR LF, LF or a CR alone, as editors show them: a CR alone inside a key line
// would otherwise become part of the value and be lost when the value is written back.
QList<IniLine> splitLines(const QByteArray &content)
{
    QList<IniLine> lines;
    qsizetype start = markSize(content);
    while (start < content.size()) {
        qsizetype end = start;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < content.size() && content[next] == '\r')
            ++next;
        if (next < content.size() && content[next] == '\n')
            ++next;
        lines.append(IniLine{content.mid(start, end - start), content.mid(end, next - end)});
        start = next;
    }
    return lines;
}

QByteArray joinLines(const QList<IniLine> &lines)
{
    QByteArray out;
    for (const IniLine &l : lines)
        out += l.text + l.eol;
    return out;
}

// The name of a section header line, or nothing when the line is no header.
std::optional<QString> sectionName(const IniLine &line, const AnsiCodec &codec)
{
    const QByteArray t = trimBlanks(line.text);
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype close = t.indexOf(']');
    return QString(codec.decode(trimBlanks(t.mid(1, close < 0 ? -1 : close - 1))));
}

// The key of a key line (text before the first "=", trimmed), or nothing.
std::optional<QString> keyName(const IniLine &line, const AnsiCodec &codec)
{
    const qsizetype eq = line.text.indexOf('=');
    if (eq < 0 || sectionName(line, codec))
        return std::nullopt;
    return codec.decode(trimBlanks(line.text.left(eq)));
}

QByteArray rawValue(const IniLine &line)
{
    return trimBlanks(line.text.mid(line.text.indexOf('=') + 1));
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [first, end) of the lines inside the first section named `section`;
// first is the header's index, -1 when there is no such section.
std::pair<qsizetype, qsizetype> findSection(const QList<IniLine> &lines, const QString &section,
                                            const AnsiCodec &codec)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i], codec);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end], codec))
            ++end;
        return {i, end};
    }
    return {-1, -1};
}

qsizetype findKey(const QList<IniLine> &lines, std::pair<qsizetype, qsizetype> range, const QString &key,
                  const AnsiCodec &codec)
{
    for (qsizetype i = range.first + 1; i < range.second; ++i) {
        const auto name = keyName(lines[i], codec);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

// A value in one enclosing pair of double or single quotes comes back without them.
QByteArray unquoted(const QByteArray &raw)
{
    const bool quoted = raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front();
    return quoted ? raw.mid(1, raw.size() - 2) : raw;
}

QString valueText(const QByteArray &raw, const AnsiCodec &codec)
{
    QString v = codec.decode(raw.left(kMaxValueBytes));
    if (v.endsWith(QChar(0)))
        v.chop(1);
    return v;
}

// The file's bytes: empty when there is no file, nothing when it exists but cannot be read.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        return f.readAll();
    return QFileInfo::exists(path) ? std::nullopt : std::optional(QByteArray());
}

// New lines follow a file that ends its lines with LF alone; otherwise CR LF.
QByteArray lineEnd(const QByteArray &content)
{
    return content.contains('\n') && !content.contains("\r\n") ? QByteArray("\n") : QByteArray("\r\n");
}

// The bytes of a value as they will read back: on one line (a line break would start a new
// key line), without blanks around it (they would be trimmed, and kept blanks grow the line
// at every write), and quoted again when it is itself in quotes.
QByteArray storedValue(const QString &value, const AnsiCodec &codec)
{
    QByteArray bytes = codec.encode(value);
    bytes.replace('\r', ' ').replace('\n', ' ');
    bytes = trimBlanks(bytes);
    return unquoted(bytes) == bytes ? bytes : '"' + bytes + '"';
}

// Replaces the value of an existing key line, keeping the key's spelling and the blanks
// around the value; a line that already reads back as the value stays as it is.
void replaceValue(IniLine &line, const QByteArray &value)
{
    if (unquoted(rawValue(line)) == unquoted(value))
        return;
    const qsizetype eq = line.text.indexOf('=');
    qsizetype valueStart = eq + 1;
    while (valueStart < line.text.size() && isBlank(line.text[valueStart]))
        ++valueStart;
    qsizetype valueEnd = line.text.size();
    while (valueEnd > valueStart && isBlank(line.text[valueEnd - 1]))
        --valueEnd;
    line.text = line.text.left(valueStart) + value + line.text.mid(valueEnd);
}

void insertKey(QList<IniLine> &lines, std::pair<qsizetype, qsizetype> range, const QByteArray &keyLine,
               const QByteArray &eol, const AnsiCodec &codec)
{
    qsizetype after = range.first;
    for (qsizetype i = range.first + 1; i < range.second; ++i)
        if (keyName(lines[i], codec))
            after = i;
    if (lines[after].eol.isEmpty())
        lines[after].eol = eol;
    lines.insert(after + 1, IniLine{keyLine, eol});
}

bool isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && !(info.permissions() & anyWrite);
}

QString refusal(SaveOutcome outcome, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (outcome) {
    case SaveOutcome::NoNewFile:
        return QStringLiteral("the folder of %1 takes no new file; the file is kept as it is").arg(name);
    case SaveOutcome::OwnerNotKept:
        return QStringLiteral("a new %1 could not be given the owner of the old one; the file is kept as it is").arg(name);
    default: return {};
    }
}

bool writeFile(const QString &path, const QByteArray &content, bool changed, QString *why)
{
    if (isReadOnly(path))
        return false;
    if (!changed) {
        QFile f(path); // nothing to change: only learn whether the file could be written
        return f.open(QIODevice::Append);
    }
    const SaveOutcome outcome = saveFile(path, content);
    if (why)
        *why = refusal(outcome, path);
    return outcome == SaveOutcome::Saved;
}

} // namespace

QString GetINI(const QString &file, const QString &section, const QString &key, const QString &defaultValue,
               const AnsiCodec &ansi)
{
    const QByteArray content = readFile(file).value_or(QByteArray());
    const AnsiCodec codec = iniCodec(content, ansi);
    const QList<IniLine> lines = splitLines(content);
    const auto range = findSection(lines, section, codec);
    const qsizetype at = range.first < 0 ? -1 : findKey(lines, range, key, codec);
    if (at < 0)
        return valueText(codec.encode(defaultValue.trimmed()), codec);
    return valueText(unquoted(rawValue(lines[at])), codec);
}

bool WriteINI(const QString &file, const QString &section, const QString &key, const QString &value,
              const AnsiCodec &ansi, QString *why)
{
    const std::optional<QByteArray> read = readFile(file);
    if (!read)
        return false; // rewriting a file it cannot read would lose everything in it
    const QByteArray &before = *read;
    const AnsiCodec codec = iniCodec(before, ansi); // the file keeps its encoding
    QList<IniLine> lines = splitLines(before);
    const QByteArray eol = lineEnd(before);
    const QByteArray stored = storedValue(value, codec);
    const QByteArray keyLine = codec.encode(key) + '=' + stored;
    const auto range = findSection(lines, section, codec);
    if (range.first < 0) {
        if (!lines.isEmpty() && lines.last().eol.isEmpty())
            lines.last().eol = eol;
        lines.append(IniLine{'[' + codec.encode(section) + ']', eol});
        lines.append(IniLine{keyLine, eol});
    } else if (const qsizetype at = findKey(lines, range, key, codec); at >= 0) {
        replaceValue(lines[at], stored);
    } else {
        insertKey(lines, range, keyLine, eol, codec);
    }
    const QByteArray after = before.left(markSize(before)) + joinLines(lines);
    return writeFile(file, after, after != before || !QFileInfo::exists(file), why);
}

QHash<QString, QString> readIniSection(const QString &file, const QString &section, const AnsiCodec &ansi)
{
    const QByteArray content = readFile(file).value_or(QByteArray());
    const AnsiCodec codec = iniCodec(content, ansi);
    const QList<IniLine> lines = splitLines(content);
    const auto range = findSection(lines, section, codec);
    QHash<QString, QString> out;
    for (qsizetype i = range.first + 1; range.first >= 0 && i < range.second; ++i)
        if (const auto name = keyName(lines[i], codec); name && !out.contains(name->toUpper()))
            out.insert(name->toUpper(), valueText(unquoted(rawValue(lines[i])), codec));
    return out;
}
