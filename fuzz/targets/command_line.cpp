// The command line: any text splits into at most the allowed number of arguments without
// separators or empty ones, and logging reads its mode from the first of them.
#include "core/text_ops.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "core/event_log.h"
#include "startup/message_box.h"
#include "startup/write_log.h"
#include "temp_home.h"

namespace {

// An event log whose open always succeeds and whose information messages are dropped, so
// LoggingMain runs without writing a log.
class QuietEventLog : public EventLog {
public:
    bool open(const QString &, const QString &) override { return true; }
    void information(const QString &) override {}
};

bool isSeparator(QChar c) { return c == u' ' || c == u'\t' || c == u','; }

// Compares SplitCommandLine with the line stripped of every space, tab and comma: the joined
// arguments must equal it when fewer than maxArgs came back, or be its prefix when the limit was
// reached; a negative maxArgs allows no arguments.
void checkSplit(const QString &line, int maxArgs)
{
    const QStringList args = SplitCommandLine(line, maxArgs);
    fuzzRequire(args.size() <= std::max(maxArgs, 0), "no more arguments than allowed");
    QString kept;
    for (QChar c : line)
        if (!isSeparator(c))
            kept += c;
    for (const QString &a : args)
        fuzzRequire(!a.isEmpty() && std::none_of(a.begin(), a.end(), isSeparator), "arguments hold no separator");
    const QString joined = args.join(QString());
    fuzzRequire(args.size() < maxArgs ? joined == kept : kept.startsWith(joined), "arguments are the line's words in order");
}

} // namespace

GB_FUZZ_TARGET(command_line)
{
    FuzzInput in(data, size);
    // maxArgs ranges over -1 to 10, reaching the negative and zero limits; the second check uses
    // the limit of 10 that LoggingMain's split is compared with below.
    const int maxArgs = in.pick(12) - 1;
    const QString line = in.restUtf16();
    checkSplit(line, maxArgs);
    checkSplit(line, 10);

    TempHome home;
    home.ctx.eventLog = std::make_shared<QuietEventLog>();
    const QStringList args = SplitCommandLine(line, 10);
    // A first argument holding '?' asks for the usage box, after which LoggingMain must return
    // false.
    const bool usage = !args.isEmpty() && args[0].contains(u'?');
    fuzzRequire(LoggingMain(home.ctx, line) == !usage, "only the usage box stops the start");
    // One dialog for usage and none otherwise, unless the parsed mode has the message-box flag,
    // where the count is not checked.
    fuzzRequire(home.dialogs->shown.size() == (usage ? 1 : 0) || (home.ctx.LogMode & LogFlag::MessageBox),
                "the usage box shows once");
    if (!usage)
        fuzzRequire(home.ctx.LogMode == (args.isEmpty() ? 0 : text::number16(args[0])), "the mode is the first argument");
}
