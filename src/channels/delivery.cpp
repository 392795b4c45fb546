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

QString copyDataFailure(CopyDataResult result)
{
    switch (result) {
    case CopyDataResult::NoReceiver: return QStringLiteral("copy-data: no receiver");
    case CopyDataResult::NotAnswering: return QStringLiteral("copy-data: receiver not answering");
    case CopyDataResult::Refused: return QStringLiteral("copy-data: receiver of another user refused");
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
    if (fields.size() < 2)
        throw RuntimeError::subscriptOutOfRange();
    return {text::trim(fields[0]), text::trim(fields[1])};
}

CopyDataRecord makeCopyDataRecord(const CopyDataFields &fields, const AnsiCodec &codec)
{
    CopyDataRecord record;
    record.dwData = statusNumber(fields.status);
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
    m_reads.append(ReadRecord{box, m_ctx.clock->now(), m_ctx.settings.LIB_NAME, read.chunks, {}, ReadOutcome::Refused, {}});
}

void Delivery::endRead(ResultBox box, const QString &failure)
{
    if (!current() || current()->box != box)
        return; // the channel ended before it framed a read
    ReadRecord read = m_reads.takeLast();
    if (!failure.isEmpty()) {
        read.outcome = ReadOutcome::Failed;
        read.error = failure;
    }
    if (onRead)
        onRead(read);
}

void Delivery::notePortOutput(ResultBox port, const QByteArray &bytes)
{
    if (const ReadRecord *read = current())
        noteEvent((port == read->box ? QStringLiteral("output: ") : QStringLiteral("forward: ")) + BytesToHex(bytes));
}

void Delivery::noteEvent(const QString &event)
{
    if (ReadRecord *read = current())
        read->events.append(event);
}

void Delivery::DeliverResult(const QString &result, ResultBox box)
{
    if (result.isEmpty())
        return;
    const qint64 nowMs = m_ctx.clock->monotonicMs();
    if (m_repeats.isRepeat(box, result, nowMs)) {
        if (ReadRecord *read = current())
            read->outcome = ReadOutcome::Suppressed;
        trace(m_ctx, QStringLiteral("DeliverResult: repeat within %1 ms not delivered [").arg(m_repeats.windowMs())
                         + result + u']');
        return;
    }
    if (ReadRecord *read = current())
        read->outcome = ReadOutcome::Delivered;
    noteEvent(QStringLiteral("result: ") + result);
    if (showResult)
        showResult(box, result);
    if (m_ctx.settings.S_LOCKER_YN == QLatin1String("Y")) {
        SendCopyData(result);
        if (m_lastCopyData != CopyDataResult::Handled)
            return;
    } else {
        noteEvent(QStringLiteral("typed: ") + result);
        TypeText(result + u'\r');
    }
    m_repeats.delivered(box, result, nowMs);
}

void Delivery::Beep()
{
    noteEvent(QStringLiteral("beep"));
    if (beep)
        beep();
}

void Delivery::SendCopyData(const QString &result)
{
    const CopyDataFields fields = CopyDataFields::of(result);
    if (traceOn(m_ctx))
        WriteLog(m_ctx, QStringLiteral("Return dwData=[") + fields.status + QStringLiteral("], lpData=[")
                            + fields.text + u']');
    const CopyDataRecord record = makeCopyDataRecord(fields, m_ctx.codec);
    noteEvent(QStringLiteral("copydata: %1 ").arg(record.dwData) + fields.text);
    noteCopyDataResult(m_copyData.send(m_ctx.settings.S_LOCKER_NAME, windowHandle, record));
}

void Delivery::noteCopyDataResult(CopyDataResult result)
{
    if (ReadRecord *read = current(); read && result != CopyDataResult::Handled) {
        read->outcome = ReadOutcome::Failed;
        read->error = copyDataFailure(result);
    }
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
    }
}

void Delivery::TypeText(const QString &text)
{
    ::TypeText(m_keyboard, text);
}

void ForwardToPort(SerialPort &port, const QString &result, const AnsiCodec &codec)
{
    port.output(codec.encode(result));
}
