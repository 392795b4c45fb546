#pragma once

#include "platform/event_log.h"
#include "startup/message_box.h"

struct Context;

// Puts every line WriteLog writes on standard error as "log: " + message: the lines of its
// message-box and event-log targets as they come, those of its file target (kept in a
// scratch home) by echoLogFiles after the run.
class LogEcho : public MessageSink, public EventLog {
public:
    int show(const MessageBoxRequest &request) override;
    bool open(const QString &, const QString &) override { return true; }
    void information(const QString &line) override;
};

void echoLogFiles(const Context &ctx);
