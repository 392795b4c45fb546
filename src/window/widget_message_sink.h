#pragma once

#include "startup/message_box.h"

#include <functional>
#include <memory>

class QMessageBox;

// Real modal message boxes on Qt Widgets. A box holds the program until it is closed
// (BoxHold): timers, reader ports and other windows wait for it, as with a blocking box.
class WidgetMessageSink : public MessageSink {
public:
    int show(const MessageBoxRequest &request) override;

    // Called with each box just before it is shown, for tests that answer it.
    std::function<void(QMessageBox &)> onOpen;
};

// The sink for this run: real boxes on a desktop, stderr answers when GATEBRIDGE_DIALOGS is
// "stderr" or the display is offscreen (nobody could close a box there).
std::shared_ptr<MessageSink> makeMessageSink();
