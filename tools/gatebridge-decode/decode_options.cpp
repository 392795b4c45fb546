/*
 * Parses the decode tool's command line into DecodeOptions in one pass. Each argument is a config
 * option, a positional chunk of bytes, or a --name value pair. A whole-line check then makes sure
 * the chosen mode has what it needs. The first argument not understood stops parsing with an error
 * naming it.
 */
#include "decode_options.h"

#include "decode_read.h"

#include "ops/capture_file.h"
#include "core/text_ops.h"
#include "identify/time_check.h"

namespace {

// A chunk: hex digits with blanks (any white space) anywhere ignored, else the notation of
// capture files and of the reader simulator (<STX> "1|555" <ETX>); nothing when it is neither.
std::optional<QByteArray> chunkBytes(const QString &chunk)
{
    QString hex = chunk;
    hex.removeIf([](QChar c) { return c.isSpace(); });
    // Hex wins when it can: with white space removed, an even count of hex digits is read as hex,
    // so "02 41 03" gives three bytes; an odd count or any other character falls back to the
    // capture-file notation. A chunk of only white space counts as hex and gives an empty chunk.
    bool allHex = hex.size() % 2 == 0;
    for (QChar c : hex)
        allHex = allHex && text::hexDigit(c) >= 0;
    if (allHex)
        return QByteArray::fromHex(hex.toLatin1());
    bool ok = false;
    const QByteArray bytes = parseChunk(chunk, &ok);
    return ok ? std::optional<QByteArray>(bytes) : std::nullopt;
}

std::optional<QDateTime> stamp(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, QLatin1String(kStampFormat));
    // Both tests must pass: a 14-character text that does not parse gives nothing, and so does
    // parsing text of any other length.
    return text.size() == 14 && t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

// Reads the option at args[i] (and its value) into `o`; false when it is not understood.
bool takeOption(const QStringList &args, qsizetype &i, DecodeOptions &o)
{
    // Config options are tried first; any answer other than No is final, with Yes meaning the
    // option was taken.
    if (const OptionTaken taken = takeConfigOption(args, i, o.config); taken != OptionTaken::No)
        return taken == OptionTaken::Yes;
    const QString &a = args[i];
    // Any argument not starting with "--" is a chunk, appended in order, one per poll of the port.
    if (!a.startsWith(u"--")) {
        const auto bytes = chunkBytes(a);
        if (bytes)
            o.chunks.append(*bytes);
        return bytes.has_value();
    }
    // Every remaining option takes a value, so such an option given as the last argument is
    // refused.
    if (i + 1 >= args.size())
        return false;
    // Advancing i past the value makes the caller's loop resume after it, and lets its error text
    // show both option and value.
    const QString v = args[++i];
    bool ok = true;
    // Values are converted per option: --log-mode must fit a 16-bit signed number, and --nonce is
    // read as hexadecimal, so "ff" gives 255. A failed conversion or an unknown option name makes
    // ok false.
    if (a == u"--channel")
        o.channel = v;
    else if (a == u"--now")
        ok = (o.now = stamp(v)).has_value();
    else if (a == u"--log-mode")
        o.logMode = v.toShort(&ok);
    else if (a == u"--capture")
        o.captureFile = v;
    else if (a == u"--make-qr")
        o.makeQr = v;
    else if (a == u"--nonce")
        o.nonce = v.toULongLong(&ok, 16);
    else
        ok = false;
    return ok;
}

QString checkWhole(const DecodeOptions &o)
{
    // --make-qr needs neither a channel nor a read, so the other checks are skipped for it.
    if (o.makeQr)
        return {};
    // The channel is checked only without a capture; a replay uses each read's own channel, and
    // the option then only filters.
    if (o.captureFile.isEmpty() && !channelNames().contains(o.channel))
        return QStringLiteral("no such channel: ") + o.channel;
    // Exactly one of chunks or a capture file must be given; both or neither is an error.
    if (o.captureFile.isEmpty() == o.chunks.isEmpty())
        return QStringLiteral("give the read as CHUNKs or --capture FILE");
    return {};
}

} // namespace

std::optional<DecodeOptions> parseDecodeOptions(const QStringList &arguments, QString &error)
{
    DecodeOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // at keeps the option's position, since takeOption may move i onto its value; the error
        // then joins the arguments from at through i, e.g. "cannot read --log-mode x".
        const qsizetype at = i;
        if (!takeOption(arguments, i, o)) {
            error = QStringLiteral("cannot read ") + arguments.mid(at, i - at + 1).join(u' ');
            return std::nullopt;
        }
    }
    error = checkWhole(o);
    return error.isEmpty() ? std::optional<DecodeOptions>(o) : std::nullopt;
}

QString decodeUsage()
{
    return QStringLiteral(
        "usage: gatebridge-decode --channel barcode|mobile|rf [--config FILE] [--set KEY=VALUE]...\n"
        "                         [--now YYYYMMDDHHNNSS] [--log-mode N] CHUNK...\n"
        "       gatebridge-decode [--channel ...] [--config FILE] [--set KEY=VALUE]... --capture FILE\n"
        "       gatebridge-decode --make-qr FIELDS [--nonce HEX]\n"
        "  Runs one read of a reader through the service's own channel and site rules and prints\n"
        "  what the gate application would get, one line per event: result: T, typed: T,\n"
        "  copydata: N T, forward: HEX, output: HEX, beep.\n"
        "  CHUNK      the bytes one poll of the port returns: hex digits (blanks ignored), or\n"
        "             the notation of capture files: <STX> \"1|555\" <ETX>\n"
        "  --config   an INI file in the service's format (section KESSARO, optional LOCAL)\n"
        "  --set      one of the 36 settings (Korean names too) or a [LOCAL] key, after the file\n"
        "  --now      the local time every time check reads (default: the clock)\n"
        "  --log-mode the logging mode (default 0); every log line goes to standard error as \"log: ...\"\n"
        "  --capture  replays the reads of a capture file (docs/captures.md) instead of CHUNKs\n"
        "  --make-qr  prints the encrypted QR code of FIELDS (\"a,b,USERID,ISSUE,YYYYMMDDHHNNSS\")\n"
        "             under the built-in reference cipher (docs/qr_reference_cipher.md)\n");
}
