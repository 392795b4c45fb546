/*
 * Reads and writes the capture text format. parseCapture takes lines of "key: value", files those
 * before the first "read" line as header and hands later ones to the handler readKeys gives for
 * their key, then checks that each read has what it needs. Chunk bytes go through chunkTokens and
 * tokenBytes in parseChunk and come back through chunkNotation. Expected texts go through
 * parseReadableText and come back through readableText. Both directions name control bytes from
 * controlNames, and expected texts hold reader bytes from 0x80 up as the characters 0xDC80 to
 * 0xDCFF.
 */
#include "ops/capture_file.h"

#include "core/text_ops.h"

#include <QFile>
#include <QHash>

namespace {

// The names of the control bytes 0 to 31 and 127, as a capture writes them.
const QStringList &controlNames()
{
    // A name's index is its byte value; DEL (127) is not in the list, and controlByte handles it
    // apart.
    static const QStringList names{"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                   "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                   "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    return names;
}

// The byte of a name in angle brackets ("<STX>"), -1 when it names none.
int controlByte(const QString &token)
{
    if (!token.startsWith(u'<') || !token.endsWith(u'>'))
        return -1;
    const QString name = token.mid(1, token.size() - 2);
    if (name == u"DEL")
        return 127;
    // indexOf gives -1 for an unknown name, and also for "<>", whose name is empty.
    return int(controlNames().indexOf(name));
}

// The tokens of a chunk: a name in angle brackets, a quoted text (blanks included) or a run
// of hex digits; blanks between tokens are optional.
QStringList chunkTokens(const QString &text, bool &ok)
{
    QStringList tokens;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (text[i] == u'<' || text[i] == u'"') {
            // Without a closing mark indexOf gives -1, so end becomes 0: the chunk is marked bad
            // and the token runs to the end of the text.
            end = text.indexOf(text[i] == u'<' ? u'>' : u'"', i + 1) + 1;
            ok = ok && end > 0;
            if (end == 0)
                end = text.size();
        } else {
            // A hex run stops at a blank, '<' or '"', so "02<STX>" gives the tokens "02" and
            // "<STX>".
            while (end < text.size() && !text[end].isSpace() && text[end] != u'<' && text[end] != u'"')
                ++end;
        }
        tokens << text.mid(i, end - i);
        i = end;
    }
    return tokens;
}

QByteArray tokenBytes(const QString &token, bool &ok)
{
    if (const int control = controlByte(token); control >= 0)
        return QByteArray(1, char(control));
    // A bracketed token that names no control byte marks the chunk bad.
    if (token.startsWith(u'<'))
        ok = false;
    // Quoted text must be printable ASCII, 0x20 to 0x7E. A lone '"' is too short for this branch
    // and falls to the hex path, where its odd size marks it bad.
    if (token.size() >= 2 && token.startsWith(u'"') && token.endsWith(u'"')) {
        const QString inner = token.mid(1, token.size() - 2);
        for (QChar c : inner)
            ok = ok && c.unicode() >= 0x20 && c.unicode() < 0x7f;
        return inner.toLatin1();
    }
    if (token.size() % 2 != 0)
        ok = false;
    QByteArray bytes;
    // Two hex digits make one byte: "3A" gives 3*16+10 = 58. A trailing odd digit is dropped,
    // after ok has already turned false.
    for (qsizetype i = 0; i + 1 < token.size(); i += 2) {
        const int high = text::hexDigit(token[i]), low = text::hexDigit(token[i + 1]);
        ok = ok && high >= 0 && low >= 0;
        bytes += char(high * 16 + low);
    }
    return bytes;
}

// What each key of a read block does with its value; false for a value it cannot take.
using Apply = bool (*)(CaptureRead &, const QString &);

bool addEvent(CaptureRead &r, const QString &kind, const QString &value)
{
    r.events << (value.isEmpty() ? kind : kind + QStringLiteral(": ") + parseReadableText(value));
    return true;
}

bool addSetting(CaptureRead &r, const QString &value)
{
    const qsizetype eq = value.indexOf(u'=');
    if (eq <= 0)
        return false;
    // The key is trimmed but the value is not: "A = b" stores " b".
    r.settings.append({value.left(eq).trimmed(), parseReadableText(value.mid(eq + 1))});
    return true;
}

bool addPair(QList<QPair<QString, QString>> &to, const QString &value)
{
    const qsizetype blank = value.indexOf(u' ');
    // The first blank splits the pair; a value with no blank is rejected.
    if (blank <= 0)
        return false;
    to.append({parseReadableText(value.left(blank)), parseReadableText(value.mid(blank + 1).trimmed())});
    return true;
}

bool setWebAnswer(CaptureRead &r, const QString &value)
{
    bool ok = false;
    // "200 ok" gives status 200 and the rest of the value as the body; a status that is not a
    // positive number rejects the line.
    r.webStatus = value.section(u' ', 0, 0).toInt(&ok);
    r.webBody = parseReadableText(value.section(u' ', 1)).toUtf8();
    return ok && r.webStatus > 0;
}

// A chunk, with "@N" in front when the capture recorded when it came.
bool addChunk(CaptureRead &r, const QString &value)
{
    QString bytes = value;
    qint64 offset = -1;
    bool ok = true;
    if (value.startsWith(u'@')) {
        const qsizetype blank = value.indexOf(u' ');
        // "@120 02 31" gives offset 120 and bytes "02 31"; without '@' the offset stays -1.
        offset = value.mid(1, blank < 0 ? -1 : blank - 1).toLongLong(&ok);
        ok = ok && offset >= 0;
        bytes = blank < 0 ? QString() : value.mid(blank + 1);
    }
    bool parsed = false;
    // The chunk and its offset are appended even when either is bad, so both lists keep one entry
    // per chunk line.
    r.chunks << parseChunk(bytes, &parsed);
    r.chunkOffsetsMs << offset;
    return ok && parsed;
}

const QHash<QString, Apply> &readKeys()
{
    // A handler that returns false makes parseCapture report the line. "now" needs 14 characters,
    // "normalize" takes only "spy", "beep" and "nothing" take no value, and "call" needs a blank
    // between type and input.
    static const QHash<QString, Apply> keys{
        {"channel", [](CaptureRead &r, const QString &v) { r.channel = v; return !v.isEmpty(); }},
        {"site", [](CaptureRead &r, const QString &v) { r.site = parseReadableText(v); return true; }},
        {"set", addSetting},
        {"now", [](CaptureRead &r, const QString &v) { r.now = v; return v.size() == 14; }},
        {"log-mode", [](CaptureRead &r, const QString &v) { bool ok; r.logMode = v.toInt(&ok); return ok; }},
        {"normalize", [](CaptureRead &r, const QString &v) { r.normalizerSpy = v == u"spy"; return r.normalizerSpy; }},
        {"chunk", addChunk},
        {"qr-table", [](CaptureRead &r, const QString &v) { return addPair(r.qrTable, v); }},
        {"sql", [](CaptureRead &r, const QString &v) { r.sql << parseReadableText(v); return !v.isEmpty(); }},
        {"web-answer", setWebAnswer},
        {"web-request", [](CaptureRead &r, const QString &v) { r.webRequests << v; return true; }},
        {"result", [](CaptureRead &r, const QString &v) { return addEvent(r, QStringLiteral("result"), v); }},
        {"typed", [](CaptureRead &r, const QString &v) { return addEvent(r, QStringLiteral("typed"), v); }},
        {"copydata", [](CaptureRead &r, const QString &v) { return addEvent(r, QStringLiteral("copydata"), v); }},
        {"forward", [](CaptureRead &r, const QString &v) { return addEvent(r, QStringLiteral("forward"), v); }},
        {"output", [](CaptureRead &r, const QString &v) { return addEvent(r, QStringLiteral("output"), v); }},
        {"beep", [](CaptureRead &r, const QString &v) { return v.isEmpty() && addEvent(r, QStringLiteral("beep"), v); }},
        {"nothing", [](CaptureRead &r, const QString &v) { r.deliversNothing = true; return v.isEmpty(); }},
        {"call", [](CaptureRead &r, const QString &v) { r.calls << parseReadableText(v); return v.contains(u' '); }},
        {"log", [](CaptureRead &r, const QString &v) { r.logLines << parseReadableText(v); return true; }},
    };
    return keys;
}

// The byte of an escape \\xNN at `i`, -1 when none is there.
int escapedByte(const QString &s, qsizetype i)
{
    // Four characters from i are needed; "\x41" gives 65.
    if (s.mid(i, 2) != u"\\x" || i + 3 >= s.size())
        return -1;
    const int high = text::hexDigit(s[i + 2]), low = text::hexDigit(s[i + 3]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A line "key: value" (or a bare key); the value without the blanks around it.
QPair<QString, QString> keyAndValue(const QString &line)
{
    // Only the first colon splits, so a value may hold colons; a bare key such as "nothing" has an
    // empty value.
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return {line.trimmed(), {}};
    return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

} // namespace

QString Capture::headerValue(const QString &key) const
{
    for (const auto &[k, v] : header)
        if (k == key)
            return v;
    return {};
}

Capture parseCapture(const QString &text, QString &error)
{
    Capture capture;
    const QStringList lines = text.split(u'\n');
    // Parsing stops at the first error; the reads collected so far are still returned.
    for (int i = 0; i < lines.size() && error.isEmpty(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto [key, value] = keyAndValue(line);
        if (key == u"read") {
            CaptureRead read;
            read.line = i + 1;
            read.rule = value;
            // A read starts with the header's channel; a later "channel:" line in its block
            // replaces it.
            read.channel = capture.headerValue(QStringLiteral("channel"));
            capture.reads.append(read);
        } else if (capture.reads.isEmpty()) {
            // Lines before the first read go to the header whatever their key, unchecked.
            capture.header.append({key, value});
        } else if (!readKeys().contains(key) || !readKeys()[key](capture.reads.last(), value)) {
            error = QStringLiteral("line %1: cannot read \"%2\"").arg(i + 1).arg(line);
        }
    }
    for (const CaptureRead &read : std::as_const(capture.reads)) {
        if (!error.isEmpty())
            break;
        static const QStringList channels{"barcode", "mobile", "rf"};
        if (read.site.isNull() || !channels.contains(read.channel) || read.chunks.isEmpty())
            error = QStringLiteral("line %1: a read needs a channel, a site and a chunk").arg(read.line);
        else if (read.events.isEmpty() == !read.deliversNothing)
            error = QStringLiteral("line %1: a read says what it delivers, or nothing").arg(read.line);
    }
    return capture;
}

Capture readCaptureFile(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    return parseCapture(QString::fromUtf8(file.readAll()), error);
}

QByteArray parseChunk(const QString &text, bool *ok)
{
    bool good = true;
    QByteArray bytes;
    for (const QString &token : chunkTokens(text, good))
        bytes += tokenBytes(token, good);
    if (ok)
        *ok = good;
    // One bad token empties the whole result.
    return good ? bytes : QByteArray();
}

QString parseReadableText(const QString &readable)
{
    QString out;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        // A '<' whose bracketed text names no control byte is copied as it is: "<CR>" gives
        // character 13, while "<x>" stays as text.
        const qsizetype close = readable[i] == u'<' ? readable.indexOf(u'>', i) : -1;
        if (const int control = close > i ? controlByte(readable.mid(i, close - i + 1)) : -1; control >= 0) {
            out += QChar(control);
            i = close;
        } else if (const int byte = escapedByte(readable, i); byte >= 0) {
            // Bytes from 0x80 map to 0xDC00 plus the byte, so "\xC3" gives U+DCC3. The i += 3
            // together with the loop's step skips all four characters.
            out += byte < 0x80 ? QChar(byte) : QChar(0xDC00 + byte); // as a read's text holds it
            i += 3;
        } else {
            out += readable[i];
        }
    }
    return out;
}

QString readableText(const QString &text)
{
    QString out;
    for (QChar c : text) {
        // This maps back what parseReadableText makes: U+DCC3 becomes "\xC3". Other characters,
        // non-ASCII ones included, pass as they are.
        if (c.unicode() < 0x20)
            out += u'<' + controlNames()[c.unicode()] + u'>';
        else if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            out += QStringLiteral("\\x") + QString::number(c.unicode() - 0xDC00, 16).toUpper();
        else if (c.unicode() == 0x7f)
            out += QStringLiteral("<DEL>");
        else
            out += c;
    }
    return out;
}

QString chunkNotation(const QByteArray &bytes)
{
    QStringList tokens;
    QString quoted;
    const auto endQuote = [&] {
        if (!quoted.isEmpty())
            tokens << u'"' + std::exchange(quoted, {}) + u'"';
    };
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // A '"' byte ends the quoted run and is written in hex, since a quoted token has no
        // escape. The bytes 02 31 32 03 give <STX> "12" <ETX>.
        if (b >= 0x20 && b < 0x7f && b != '"') {
            quoted += QChar(b);
            continue;
        }
        endQuote();
        if (b < 0x20)
            tokens << u'<' + controlNames()[b] + u'>';
        else if (b == 0x7f)
            tokens << QStringLiteral("<DEL>");
        else
            tokens << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    // This flushes the run still open at the end.
    endQuote();
    return tokens.join(u' ');
}
