#pragma once

#include "channels/keystroke.h"
#include "platform/copy_data.h"

#include <QString>
#include <functional>

struct Context;
class AnsiCodec;
class SerialPort;

// The result box of each reader channel on the main window.
enum class ResultBox { RF, Mobile, Barcode }; // txtLAST, txtMobile, txtBarcode

// The fields of a result "status|text|..." that copy-data sends, each trimmed of spaces.
// Throws RuntimeError 9 "Subscript out of range" for a result without "|".
struct CopyDataFields {
    QString status;
    QString text;
    static CopyDataFields of(const QString &result);
};

// dwData the status read as a number (0 when it is none; RuntimeError 6 past 32 bits), the
// text as ANSI bytes and a zero byte, cbData twice the text's length in UTF-16 units.
CopyDataRecord makeCopyDataRecord(const CopyDataFields &fields, const AnsiCodec &codec);

// The last step of every read: shows the result in its box and hands it to the gate
// application, by copy-data when S_LOCKER_YN is "Y", else typed followed by Enter.
class Delivery {
public:
    Delivery(Context &ctx, Keyboard keyboard, CopyDataSink &copyData);

    // Sets the result box; wired to the main window.
    std::function<void(ResultBox, const QString &)> showResult;
    // The main window's handle, sent as wParam.
    quint64 windowHandle = 0;
    // The system beep a rule sounds when it rejects a read; wired by the program.
    std::function<void()> beep;

    // Nothing for an empty result. Throws what SendCopyData throws; the channel's handler
    // catches it.
    void DeliverResult(const QString &result, ResultBox box);
    // A receiver that is missing, not answering or not this user's gets one log line when
    // that starts and one when records are handled again.
    void SendCopyData(const QString &result);
    void TypeText(const QString &text);
    void Beep() const
    {
        if (beep)
            beep();
    }

private:
    void noteCopyDataResult(CopyDataResult result);

    Context &m_ctx;
    Keyboard m_keyboard;
    CopyDataSink &m_copyData;
    // The last send's result: a failure is logged when an outage starts, not at every read.
    CopyDataResult m_lastCopyData = CopyDataResult::Handled;
};

// Serial forwarding: writes the result, unchanged and without a terminator, to the port
// (the mobile reader's), one byte per character as the result was read.
void ForwardToPort(SerialPort &port, const QString &result, const AnsiCodec &codec);
