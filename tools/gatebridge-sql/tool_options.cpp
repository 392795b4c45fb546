/*
 * Parses the gatebridge-sql command line into ToolOptions, one option at a time through
 * takeOption, and supplies the usage text. Config options are offered to takeConfigOption first;
 * the rest are the log mode, the issue number and the two actions, of which exactly one must be
 * given.
 */
#include "tool_options.h"

namespace {

bool takeValue(const QStringList &args, qsizetype &i, QString &value)
{
    // i moves past the value only when one exists.
    if (i + 1 >= args.size())
        return false;
    value = args[++i];
    return true;
}

std::optional<qint16> parseInt16(const QString &text)
{
    bool ok = false;
    // toShort keeps the 16-bit range, so "40000" or "abc" give nothing and the option is refused.
    const short v = text.toShort(&ok);
    return ok ? std::optional<qint16>(v) : std::nullopt;
}

// Reads the option at args[i] (and its values) into `o`; false when it is not understood.
bool takeOption(const QStringList &args, qsizetype &i, ToolOptions &o)
{
    if (const OptionTaken taken = takeConfigOption(args, i, o.config); taken != OptionTaken::No)
        return taken == OptionTaken::Yes;
    const QString &a = args[i];
    QString v, w;
    // Both options share the 16-bit parse, and a negative number is accepted.
    if (a == u"--log-mode" || a == u"--issue-no") {
        const auto n = takeValue(args, i, v) ? parseInt16(v) : std::nullopt;
        if (n && a == u"--log-mode")
            o.logMode = n;
        else if (n)
            o.issueNo = *n;
        return n.has_value();
    }
    // --query consumes two values, the connection string then the SQL; a repeated action keeps its
    // last values.
    if (a == u"--query" && takeValue(args, i, v) && takeValue(args, i, w)) {
        o.query = std::pair{v, w};
        return true;
    }
    if (a == u"--user" && takeValue(args, i, v)) {
        o.userId = v;
        return true;
    }
    return false;
}

} // namespace

std::optional<ToolOptions> parseToolOptions(const QStringList &arguments, QString &error)
{
    ToolOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!takeOption(arguments, i, o)) {
            error = QStringLiteral("cannot read the option ") + arguments[i];
            return std::nullopt;
        }
    }
    // Equal presence means both actions or neither, and either case is refused.
    if (o.query.has_value() == o.userId.has_value()) {
        error = QStringLiteral("give either --query or --user");
        return std::nullopt;
    }
    return o;
}

QString toolUsage()
{
    return QStringLiteral(
        "usage: gatebridge-sql [--config FILE] [--set KEY=VALUE]... [--log-mode N]\n"
        "                      (--query CONNECTION SQL | --user ID [--issue-no N])\n"
        "  --query   runs SQL on the data source CONNECTION (\"DSN=...;\" or \"DRIVER=...;...\") and\n"
        "            prints each row on a line, fields separated by a tab, NULL as \\N\n"
        "            (a backslash, tab, line feed or carriage return in a value as \\\\, \\t, \\n, \\r)\n"
        "  --user    runs the locker-mode user checks on ID (SQL1 and DSN1, the patron-type check,\n"
        "            BLOCK_SQL) and prints 1|ID or 2|ID^message; --issue-no is the card's issue number\n"
        "  --config  an INI file in the service's format (section KESSARO, optional LOCAL); never written\n"
        "  --set     overrides one KESSARO setting after the file\n"
        "  --log-mode N  runs with logging mode N and prints every log line on standard error as \"log: ...\"\n");
}
