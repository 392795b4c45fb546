#pragma once

#include "channels/delivery_box.h"
#include "channels/keystroke.h"
#include "channels/read_record.h"
#include "channels/repeat_filter.h"
#include "platform/copy_data.h"

#include <QString>
#include <functional>

struct Context;
class AnsiCodec;
class SerialPort;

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
// application, by copy-data when S_LOCKER_YN is "Y", else typed followed by Enter. A repeat
// within [LOCAL] REPEAT_SUPPRESS_MS (read when it is made) is not delivered again.
class Delivery {
public:
    Delivery(Context &ctx, Keyboard keyboard, CopyDataSink &copyData);

    // Sets the result box; wired to the main window.
    std::function<void(ResultBox, const QString &)> showResult;
    // The main window's handle, sent as wParam.
    quint64 windowHandle = 0;
    // The system beep a rule sounds when it rejects a read; wired by the program.
    std::function<void()> beep;

    // Every read a channel finished, with its bytes and what it delivered.
    std::function<void(const ReadRecord &)> onRead;

    // A channel brackets each framed read with these: what is delivered in between belongs to
    // it. `failure` is the error that ended the read, empty when none did. Another reader's
    // read may run inside one (while a web lookup waits); it ends first.
    void beginRead(ResultBox box, const ReadBuffer &read);
    void endRead(ResultBox box, const QString &failure);
    // Bytes written to the port of reader `port` during a read: an answer to its own reader
    // ("output") or serial forwarding to another ("forward").
    void notePortOutput(ResultBox port, const QByteArray &bytes);

    // Nothing for an empty result or a suppressed repeat. Throws what sendCopyData throws; the channel's handler
    // catches it.
    void deliver(const QString &result, ResultBox box);
    // Posts the record; the answer may come later (the program's sink sends on a thread of
    // its own), and `onHandled` runs once the receiver has handled it. A record the receiver
    // did not take is logged with its reason; a receiver that is missing, not answering or
    // not this user's also gets one line when that starts and one when records are handled
    // again. A read waiting for answers is handed to `onRead` when they are all in.
    void sendCopyData(const QString &result, std::function<void()> onHandled = {});
    void typeText(const QString &text);
    void ringBeep();

private:
    struct OpenRead {
        ReadRecord record;
        quint64 id = 0;
        int answersDue = 0; // copy-data records of this read still without an answer
    };
    void noteCopyDataOutage(CopyDataResult result);
    void answerArrived(quint64 readId);
    OpenRead *openRead(quint64 id);
    OpenRead *awaitingRead(quint64 id);
    ReadRecord *recordOf(quint64 id);
    // The way a result goes out: the routine named in its log lines, the name in the read's error.
    struct DeliveryPath {
        QString routine, name;
    };
    // The read's result did not reach the gate application: one log line, the read failed.
    void notDelivered(ReadRecord *read, const DeliveryPath &path, const QString &result, const QString &reason);
    void noteEvent(const QString &event);

    Context &m_ctx;
    Keyboard m_keyboard;
    CopyDataSink &m_copyData;
    // The last send's result: a failure is logged when an outage starts, not at every read.
    CopyDataResult m_lastCopyData = CopyDataResult::Handled;
    RepeatFilter m_repeats;
    ReadRecord *current() { return m_reads.isEmpty() ? nullptr : &m_reads.last().record; }
    QList<OpenRead> m_reads;    // the reads between beginRead and endRead, innermost last
    QList<OpenRead> m_awaiting; // ended reads whose copy-data answers are still to come
    quint64 m_lastReadId = 0;
};

// Serial forwarding: writes the result, unchanged and without a terminator, to the port
// (the mobile reader's), one byte per character as the result was read.
void ForwardToPort(SerialPort &port, const QString &result, const AnsiCodec &codec);
