#pragma once

#include "startup/message_box.h"

// Real modal message boxes on Qt Widgets.
class WidgetMessageSink : public MessageSink {
public:
    int show(const MessageBoxRequest &request) override;
};

// The sink for this run: real boxes on a desktop, stderr answers when GATEBRIDGE_DIALOGS is
// "stderr" or the display is offscreen (nobody could close a box there).
std::shared_ptr<MessageSink> makeMessageSink();
