#pragma once

#include "platform/copy_data.h"
#include "platform/keystroke_sink.h"

#include <QString>

class AnsiCodec;

// Prints what reaches the gate application, one line per event on standard output (UTF-8):
// "result: T", "typed: T" (the final Enter not shown), "copydata: N T", "forward: HEX", "output: HEX",
// "beep"; "call: TYPE INPUT" for a call of the stand-in normalization.
class EventLines : public KeystrokeSink, public CopyDataSink {
public:
    explicit EventLines(const AnsiCodec &codec) : m_codec(codec) {}

    void send(const KeyEvent &event) override;
    CopyDataResult send(const QString &title, quint64 wParam, const CopyDataRecord &record) override;

    void line(const QString &text);
    // The characters typed since the last line, without the closing Enter.
    void flushTyped();

private:
    const AnsiCodec &m_codec;
    QString m_typed;
};
