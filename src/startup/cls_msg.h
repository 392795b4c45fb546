#pragma once

#include "core/runtime_error.h"
#include "startup/message_box.h"

// Uniform modal message boxes.
class clsMsg {
public:
    explicit clsMsg(MessageSink &sink) : m_sink(sink) {}

    void msdConfirmMsgBox(const QString &pstrMsg);
    void msdErrorMsgBox(const QString &pstrMsg);
    void msdWarningMsgBox(const QString &pstrMsg);
    // 6 for Yes, 7 for No.
    int msdQuestionYNMsgBox(const QString &pstrMsg);
    // Reports the error being handled and where it was caught.
    void msdVBErrorMsgBox(const QString &pstrMsg, const ErrorInfo &error = {});

private:
    MessageSink &m_sink;
};
