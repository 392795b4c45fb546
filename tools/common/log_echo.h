#pragma once

#include "core/event_log.h"
#include "startup/message_box.h"

struct Context;

// Puts every line WriteLog writes on standard error as "log: " + message, once whatever
// the number of targets of the logging mode: from its message-box target, else its
// event-log target, as the lines come; else from its file target (kept in a scratch home)
// by echoLogFiles after the run.
class LogEcho : public MessageSink, public EventLog {
public:
    explicit LogEcho(qint16 logMode) : m_logMode(logMode) {}

    int show(const MessageBoxRequest &request) override;
    bool open(const QString &, const QString &) override { return true; }
    void information(const QString &line) override;

private:
    qint16 m_logMode;
};

// Echoes the lines of the file target when the mode has no message-box or event-log one.
void echoLogFiles(const Context &ctx);
