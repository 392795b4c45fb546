/*
 * Turns message box requests into modal Qt boxes and chooses, for the run, between those and
 * stderr answers.
 */
#include "window/widget_message_sink.h"

#include "window/box_hold.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(int style)
{
    // The icon comes from the bits masked by 0x70; an unknown value gives no icon.
    switch (style & 0x70) {
    case MsgStyle::Critical: return QMessageBox::Critical;
    case MsgStyle::Question: return QMessageBox::Question;
    case MsgStyle::Exclamation: return QMessageBox::Warning;
    case MsgStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int WidgetMessageSink::show(const MessageBoxRequest &request)
{
    // Only the YesNo button style gets two buttons; every other style is shown with a single OK.
    const bool yesNo = (request.style & 0xF) == MsgStyle::YesNo;
    QMessageBox box(iconOf(request.style), request.title, request.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (yesNo)
        box.setEscapeButton(static_cast<QAbstractButton *>(nullptr)); // must be answered
    if (onOpen)
        onOpen(box);
    BoxHold hold(box);
    const int pressed = box.exec();
    hold.release();
    // Without YesNo the answer is Ok, whichever way the box was closed.
    if (!yesNo)
        return MsgAnswer::Ok;
    return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

std::shared_ptr<MessageSink> makeMessageSink()
{
    const QString mode = qEnvironmentVariable("GATEBRIDGE_DIALOGS");
    const QString platform = QGuiApplication::platformName();
    // The environment variable is checked first; the headless platforms get stderr answers as
    // well.
    if (mode == QLatin1String("stderr") || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal"))
        return std::make_shared<StderrMessageSink>();
    return std::make_shared<WidgetMessageSink>();
}
