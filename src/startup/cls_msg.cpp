/*
 * Each message box kind is one call to the injected sink with its caption, icon style and buttons.
 * The error report builds its text and goes through the plain error box. The question narrows the
 * sink's answer to Yes or No.
 */
#include "startup/cls_msg.h"

void clsMsg::msdConfirmMsgBox(const QString &pstrMsg)
{
    m_sink.show({pstrMsg, QStringLiteral("Confirm !!!"), MsgStyle::Information | MsgStyle::OkOnly});
}

void clsMsg::msdErrorMsgBox(const QString &pstrMsg)
{
    m_sink.show({pstrMsg, QStringLiteral("Error !!!"), MsgStyle::Critical | MsgStyle::OkOnly});
}

void clsMsg::msdWarningMsgBox(const QString &pstrMsg)
{
    m_sink.show({pstrMsg, QStringLiteral("Warning !!!"), MsgStyle::Exclamation | MsgStyle::OkOnly});
}

int clsMsg::msdQuestionYNMsgBox(const QString &pstrMsg)
{
    // The box has no Cancel button, so anything but Yes is No.
    const int answer = m_sink.show({pstrMsg, QStringLiteral("Question !!!"), MsgStyle::Question | MsgStyle::YesNo});
    return answer == MsgAnswer::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

void clsMsg::msdVBErrorMsgBox(const QString &pstrMsg, const ErrorInfo &error)
{
    // Three CR LF-separated lines, in this order: error code, description, then the caller's
    // location.
    msdErrorMsgBox(QStringLiteral("Error Code : ") + QString::number(error.code) + QStringLiteral("\r\n")
                   + QStringLiteral("Description : ") + error.description + QStringLiteral("\r\n")
                   + QStringLiteral("Where : ") + pstrMsg);
}
