// gatebridge-sim: a serial ID reader for installers and tests (see simUsage()).
#include "sim_options.h"
#include "sim_session.h"
#include "tool_info.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Flushed at once, so a process reading the output, such as the device line, sees it without
    // delay.
    std::fflush(stdout);
}

bool sendAll(SimSession &session, const SimOptions &o)
{
    QString error;
    // Captures are sent first, then frames; the first failure stops all further sending and leaves
    // its message in error.
    for (const QString &path : o.captures)
        if (!session.sendCapture(path, error))
            break;
    for (const QString &frame : o.frames)
        if (error.isEmpty() && !session.sendFrame(frame, error))
            break;
    if (!error.isEmpty())
        std::fprintf(stderr, "gatebridge-sim: %s\n", qPrintable(error));
    return error.isEmpty();
}

void runCommands(SimSession &session)
{
    bool quit = false;
    std::string line;
    // Each standard-input line, trimmed, is one session command whose replies print in order;
    // reading stops at end of input or when the session sets quit.
    while (!quit && std::getline(std::cin, line))
        for (const QString &reply : session.run(QString::fromStdString(line).trimmed(), quit))
            say(reply);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> done = answerToolInfo(app.arguments().mid(1), "gatebridge-sim", simUsage()))
        return *done;
    QString error;
    const std::optional<SimOptions> o = parseSimOptions(app.arguments().mid(1), error);
    if (!o) {
        std::fprintf(stderr, "gatebridge-sim: %s\n%s", qPrintable(error), qPrintable(simUsage()));
        return 2;
    }
    // An empty device means making a new pseudo-terminal, linked at o->link when that is set;
    // otherwise the given device is opened.
    PtyDevice device = o->device.isEmpty() ? PtyDevice::made(o->link) : PtyDevice::existing(o->device);
    if (!device.isPlugged()) {
        std::fprintf(stderr, "gatebridge-sim: %s\n", qPrintable(device.error()));
        return 1;
    }
    SimSession session(std::move(device), o->chunk, o->gapMs, o->channel);
    // Only a made device has a path others cannot know yet, so it is announced.
    if (o->device.isEmpty())
        say(QStringLiteral("device ") + session.device().portPath());
    const bool sent = sendAll(session, *o);
    // With an existing device the tool only sends and exits, returning 1 when any send failed; a
    // made device stays up for commands until input ends.
    if (!o->device.isEmpty())
        return sent ? 0 : 1;
    runCommands(session);
    return 0;
}
