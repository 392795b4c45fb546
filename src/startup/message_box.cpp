/*
 * Two message sinks that answer every box at once: one prints it on standard error, the other
 * records it for tests.
 */
#include "startup/message_box.h"

#include <cstdio>

int StderrMessageSink::show(const MessageBoxRequest &request)
{
    const QString line = QStringLiteral("dialog: [%1] %2\n").arg(request.title, request.text);
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    // The low four bits hold the buttons: YesNo|Question, 36, masks to 4.
    return (request.style & 0xF) == MsgStyle::YesNo ? m_yesNoAnswer : MsgAnswer::Ok;
}

int RecordingMessageSink::show(const MessageBoxRequest &request)
{
    shown.append(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return (request.style & 0xF) == MsgStyle::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}
