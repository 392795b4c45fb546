/*
 * Turns the simulator's argument list into SimOptions and supplies its usage text. parseSimOptions
 * walks the list once: a bare argument is a frame, and an argument starting with -- consumes the
 * next one as its value. The one rule between options, --link against --device, is checked after
 * the walk.
 */
#include "sim_options.h"

namespace {

// Accepts only a whole number of zero or more, so "-1" or "10ms" give false; `value` is written
// even then, and the caller uses it only on true.
bool takeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= 0;
}

} // namespace

std::optional<SimOptions> parseSimOptions(const QStringList &arguments, QString &error)
{
    SimOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Anything without a leading --, including "-x", is kept as a frame, in order.
        if (!a.startsWith(QLatin1String("--"))) {
            o.frames << a;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = a + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        // The next argument is always taken as the value, even when it looks like an option:
        // "--link --chunk" links the path "--chunk".
        const QString value = arguments[++i];
        // A repeated option keeps its last value, except --capture, which collects every file.
        if (a == QLatin1String("--link"))
            o.link = value;
        else if (a == QLatin1String("--device"))
            o.device = value;
        else if (a == QLatin1String("--channel"))
            o.channel = value;
        else if (a == QLatin1String("--capture"))
            o.captures << value;
        else if ((a == QLatin1String("--chunk") && takeNumber(value, o.chunk))
                 || (a == QLatin1String("--gap") && takeNumber(value, o.gapMs)))
            continue;
        else {
            // Unknown options and bad numbers both land here; "--chunk -1" fails takeNumber and
            // gives "cannot read --chunk -1".
            error = QStringLiteral("cannot read ") + a + u' ' + value;
            return std::nullopt;
        }
    }
    if (!o.link.isEmpty() && !o.device.isEmpty()) {
        error = QStringLiteral("--link and --device exclude each other");
        return std::nullopt;
    }
    return o;
}

QString simUsage()
{
    return QStringLiteral(
        "usage: gatebridge-sim [--link PATH | --device PATH] [--chunk N] [--gap MS]\n"
        "                      [--channel NAME] [--capture FILE]... [FRAME]...\n"
        "Plays a serial ID reader. Without --device it makes a pseudo-terminal pair, prints\n"
        "\"device PATH\" (the port end gatebridge opens; --link PATH names it, e.g. com3 in\n"
        "SERIAL_DEVICE_DIR), sends the frames and then reads commands from standard input until\n"
        "it ends. With --device it writes the frames to that device and exits.\n"
        "FRAME: bytes as hex pairs, control bytes by name and ASCII in quotes, blanks optional:\n"
        "  '<STX> \"20231234\" <ETX>' or 0232303233313233343303\n"
        "--capture FILE sends the chunks of each read of a capture file (docs/captures.md).\n"
        "--chunk N writes N bytes at a time, --gap MS pauses between writes.\n"
        "Commands, one a line, each answered by \"ok\" or \"error: ...\":\n"
        "  send FRAME | capture FILE | chunk N | gap MS | wait MS\n"
        "  unplug     the device goes away (link removed, the far end closed)\n"
        "  plug       a new device under the same link (prints \"device PATH\")\n"
        "  receive N MS   prints \"received HEX\": what the port wrote, up to N bytes\n"
        "  quit\n");
}
