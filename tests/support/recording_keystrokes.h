#pragma once

#include "platform/keystroke_sink.h"

#include <QList>

// Keeps every key event it is sent.
class RecordingKeystrokeSink : public KeystrokeSink {
public:
    void send(const KeyEvent &event) override { events.append(event); }
    QString failure() const override { return failing; }
    // The characters pressed, in order.
    QString typed() const
    {
        QString out;
        for (const KeyEvent &e : events)
            if (!e.isKeyUp() && !e.ch.isNull())
                out += e.ch;
        return out;
    }
    QList<KeyEvent> events;
    QString failing; // what failure() answers: keys "dropped" for this reason
};
