/*
 * Tracks each read from beginRead to endRead in m_reads. deliver either types the result followed
 * by a carriage return or, when S_LOCKER_YN is "Y", posts it as a copy-data record and counts one
 * answer due on the read. endRead hands the record to onRead at once, or parks it in m_awaiting
 * until answerArrived counts off its last answer. A result seen again within the repeat window is
 * logged and marked suppressed. Changes in the receiver's answer are logged once per change, not
 * once per record.
 */
#include "channels/delivery.h"

#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "platform/serial_port.h"
#include "startup/write_log.h"

namespace {

quint32 statusNumber(const QString &field)
{
    return quint32(text::toInt32(text::number(field)));
}

// Handled maps to empty text, because only failures are reported.
QString copyDataFailure(CopyDataResult result)
{
    switch (result) {
    case CopyDataResult::NoReceiver: return QStringLiteral("no receiver");
    case CopyDataResult::NotAnswering: return QStringLiteral("receiver not answering");
    case CopyDataResult::Refused: return QStringLiteral("receiver of another user refused");
    case CopyDataResult::UnsafeFolder: return QStringLiteral("receiver's folder can be written by other users");
    case CopyDataResult::Handled: break;
    }
    return {};
}

} // namespace

QString readerName(ResultBox box)
{
    switch (box) {
    case ResultBox::RF: return QStringLiteral("rf");
    case ResultBox::Mobile: return QStringLiteral("mobile");
    case ResultBox::Barcode: return QStringLiteral("barcode");
    }
    return {};
}

QString outcomeName(ReadOutcome outcome)
{
    switch (outcome) {
    case ReadOutcome::Delivered: return QStringLiteral("delivered");
    case ReadOutcome::Refused: return QStringLiteral("refused");
    case ReadOutcome::Failed: return QStringLiteral("failed");
    case ReadOutcome::Suppressed: return QStringLiteral("suppressed");
    }
    return {};
}

CopyDataFields CopyDataFields::of(const QString &result)
{
    const QStringList fields = result.split(u'|');
    // Fewer than two '|'-separated fields throws, and fields after the second are ignored: "1|ABC"
    // gives status "1" and text "ABC".
    if (fields.size() < 2)
        throw RuntimeError::subscriptOutOfRange();
    return {text::trim(fields[0]), text::trim(fields[1])};
}

CopyDataRecord makeCopyDataRecord(const CopyDataFields &fields, const AnsiCodec &codec)
{
    CopyDataRecord record;
    record.dwData = statusNumber(fields.status);
    // cbData is twice the UTF-16 length of the text. For "ABC" it is 6: the 3 encoded bytes plus a
    // zero byte make 4, padded with zeros to 6. leftJustified with truncate cuts any longer
    // encoding to 6.
    record.cbData = quint32(fields.text.size() * 2);
    // The receiver is handed cbData bytes: the ANSI text, its zero byte, zeros after it.
    record.data = (codec.encode(fields.text) + '\0').leftJustified(record.cbData, '\0', true);
    return record;
}

Delivery::Delivery(Context &ctx, Keyboard keyboard, CopyDataSink &copyData)
    : m_ctx(ctx), m_keyboard(keyboard), m_copyData(copyData), m_repeats(repeatSuppressMs(ctx))
{
}

void Delivery::beginRead(ResultBox box, const ReadBuffer &read)
{
    // Each read starts as Refused with no error; deliver and notDelivered replace the outcome.
    m_reads.append({ReadRecord{box, m_ctx.clock->now(), m_ctx.settings.LIB_NAME, read.chunks, {}, ReadOutcome::Refused, {}},
                    ++m_lastReadId});
}

void Delivery::endRead(ResultBox box, const QString &failure)
{
    // A channel that fails before beginRead, or whose box does not own the current read, ends
    // nothing.
    if (!current() || current()->box != box)
        return; // the channel ended before it framed a read
    OpenRead read = m_reads.takeLast();
    if (!failure.isEmpty()) {
        read.record.outcome = ReadOutcome::Failed;
        read.record.error = failure;
    }
    // answersDue counts the copy-data answers still outstanding for this read.
    if (read.answersDue > 0)
        m_awaiting.append(std::move(read)); // handed on when the gate application has answered
    else if (onRead)
        onRead(read.record);
}

void Delivery::notePortOutput(ResultBox port, const QByteArray &bytes)
{
    // Bytes written to the read's own port are noted as output; bytes written to another port (RF
    // forwarding to mobile) are noted as forward.
    if (const ReadRecord *read = current())
        noteEvent((port == read->box ? QStringLiteral("output: ") : QStringLiteral("forward: ")) + BytesToHex(bytes));
}

void Delivery::noteEvent(const QString &event)
{
    if (ReadRecord *read = current())
        read->events.append(event);
}

void Delivery::deliver(const QString &result, ResultBox box)
{
    if (result.isEmpty())
        return;
    const qint64 nowMs = m_ctx.clock->monotonicMs();
    // m_repeats.delivered is reached only after typing succeeded or the receiver answered Handled;
    // a failed delivery is not recorded there.
    if (m_repeats.isRepeat(box, result, nowMs)) {
        if (ReadRecord *read = current())
            read->outcome = ReadOutcome::Suppressed;
        WriteLog(m_ctx, QStringLiteral("DeliverResult: repeat within %1 ms not delivered [").arg(m_repeats.windowMs())
                            + result + u']');
        return;
    }
    if (ReadRecord *read = current())
        read->outcome = ReadOutcome::Delivered;
    noteEvent(QStringLiteral("result: ") + result);
    if (showResult)
        showResult(box, result);
    if (m_ctx.settings.S_LOCKER_YN == QLatin1String("Y")) {
        // This path returns at once. The repeat is recorded later, from the answer's callback,
        // using nowMs taken here.
        sendCopyData(result, [this, box, result, nowMs] { m_repeats.delivered(box, result, nowMs); });
        return;
    } else {
        noteEvent(QStringLiteral("typed: ") + result);
        typeText(result + u'\r');
        // The keystroke sink's failure is read right after typing; non-empty text means the read
        // is marked Failed and no repeat is recorded.
        if (const QString failure = m_keyboard.sink.failure(); !failure.isEmpty()) {
            notDelivered(current(), {QStringLiteral("TypeText"), QStringLiteral("keystrokes")}, result, failure);
            return;
        }
    }
    m_repeats.delivered(box, result, nowMs);
}

void Delivery::notDelivered(ReadRecord *read, const DeliveryPath &path, const QString &result, const QString &reason)
{
    if (read) {
        read->outcome = ReadOutcome::Failed;
        read->error = path.name + QStringLiteral(": ") + reason;
    }
    WriteLog(m_ctx, path.routine + QStringLiteral(": not delivered [") + result + QStringLiteral("]: ") + reason);
}

void Delivery::ringBeep()
{
    noteEvent(QStringLiteral("beep"));
    if (beep)
        beep();
}

void Delivery::sendCopyData(const QString &result, std::function<void()> onHandled)
{
    const CopyDataFields fields = CopyDataFields::of(result);
    if (traceOn(m_ctx))
        WriteLog(m_ctx, QStringLiteral("Return dwData=[") + fields.status + QStringLiteral("], lpData=[")
                            + fields.text + u']');
    const CopyDataRecord record = makeCopyDataRecord(fields, m_ctx.codec);
    noteEvent(QStringLiteral("copydata: %1 ").arg(record.dwData) + fields.text);
    // The answer is counted against the last open read; with none open, readId stays 0.
    quint64 readId = 0;
    if (!m_reads.isEmpty()) {
        readId = m_reads.last().id;
        ++m_reads.last().answersDue;
    }
    const QString target = m_ctx.settings.S_LOCKER_NAME;
    m_copyData.post(target, windowHandle, record,
                    [this, readId, result, target, onHandled = std::move(onHandled)](CopyDataResult answer) {
                        noteCopyDataOutage(answer);
                        if (answer == CopyDataResult::Handled) {
                            if (onHandled)
                                onHandled();
                        } else {
                            notDelivered(recordOf(readId), {QStringLiteral("SendCopyData"), QStringLiteral("copy-data")},
                                         result, copyDataFailure(answer) + QStringLiteral(" [") + target + u']');
                        }
                        // This comes after notDelivered, so a failure is already written into the
                        // record when it is handed on.
                        answerArrived(readId);
                    });
}

// Counts an answer off its read; a read that has ended is handed on with its last answer.
void Delivery::answerArrived(quint64 readId)
{
    // A read still open is only counted down; endRead later decides from answersDue.
    if (OpenRead *read = openRead(readId)) {
        --read->answersDue;
        return;
    }
    OpenRead *read = awaitingRead(readId);
    // Example: two records posted and the read ended with 2 due. The first answer leaves 1 and
    // returns; the second reaches 0 and hands the record on.
    if (!read || --read->answersDue > 0)
        return;
    // The record is moved out before removeIf erases the element that read points into.
    const ReadRecord record = std::move(read->record);
    m_awaiting.removeIf([readId](const OpenRead &r) { return r.id == readId; });
    if (onRead)
        onRead(record);
}

Delivery::OpenRead *Delivery::openRead(quint64 id)
{
    for (OpenRead &read : m_reads)
        if (read.id == id)
            return &read;
    return nullptr;
}

Delivery::OpenRead *Delivery::awaitingRead(quint64 id)
{
    for (OpenRead &read : m_awaiting)
        if (read.id == id)
            return &read;
    return nullptr;
}

ReadRecord *Delivery::recordOf(quint64 id)
{
    OpenRead *read = openRead(id);
    if (!read)
        read = awaitingRead(id);
    return read ? &read->record : nullptr;
}

void Delivery::noteCopyDataOutage(CopyDataResult result)
{
    // std::exchange stores the new result and returns the old one. An unchanged result logs
    // nothing, so an outage is logged once, not once per record.
    if (result == std::exchange(m_lastCopyData, result))
        return;
    const QString target = u'[' + m_ctx.settings.S_LOCKER_NAME + u']';
    switch (result) {
    case CopyDataResult::Handled:
        WriteLog(m_ctx, QStringLiteral("SendCopyData: receiver answers again ") + target);
        break;
    case CopyDataResult::NoReceiver:
        WriteLog(m_ctx, QStringLiteral("SendCopyData: no receiver ") + target + QStringLiteral(", IDs not delivered"));
        break;
    case CopyDataResult::NotAnswering:
        WriteLog(m_ctx, QStringLiteral("SendCopyData: receiver not answering ") + target);
        break;
    case CopyDataResult::Refused:
        WriteLog(m_ctx, QStringLiteral("SendCopyData: receiver of another user refused ") + target
                            + QStringLiteral(", IDs not delivered"));
        break;
    case CopyDataResult::UnsafeFolder:
        WriteLog(m_ctx, QStringLiteral("SendCopyData: receiver's folder can be written by other users ") + target
                            + QStringLiteral(", IDs not delivered"));
        break;
    }
}

void Delivery::typeText(const QString &text)
{
    ::TypeText(m_keyboard, text);
}

void ForwardToPort(SerialPort &port, const QString &result, const AnsiCodec &codec)
{
    // The result is encoded with the same ANSI codec used for copy-data text, then written to the
    // port.
    port.output(codec.encode(result));
}
