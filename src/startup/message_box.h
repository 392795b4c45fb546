#pragma once

#include <QString>
#include <QStringList>

// Style flags and answers of the platform message box.
namespace MsgStyle {
enum : int { OkOnly = 0, YesNo = 4, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
}
namespace MsgAnswer {
enum : int { Ok = 1, Yes = 6, No = 7 };
}

struct MessageBoxRequest {
    QString text;
    QString title;
    int style = MsgStyle::OkOnly;
};

// The seam through which every modal message box is shown. The tray program shows real
// boxes; headless runs and tests answer them without a person.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the box modally and returns the button pressed (MsgAnswer).
    virtual int show(const MessageBoxRequest &request) = 0;
};

// Writes "dialog: [title] text" on standard error and answers at once: OK, or `yesNoAnswer`
// for a Yes/No box. For runs without a person (offscreen, services under test).
class StderrMessageSink : public MessageSink {
public:
    explicit StderrMessageSink(int yesNoAnswer = MsgAnswer::Yes) : m_yesNoAnswer(yesNoAnswer) {}
    int show(const MessageBoxRequest &request) override;

private:
    int m_yesNoAnswer;
};

// Keeps every box it is shown and answers from a script (then OK / Yes). For tests.
class RecordingMessageSink : public MessageSink {
public:
    int show(const MessageBoxRequest &request) override;

    QList<MessageBoxRequest> shown;
    QList<int> answers; // consumed front first
};
