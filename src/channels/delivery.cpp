#include "channels/delivery.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "platform/serial_port.h"
#include "startup/write_log.h"

namespace {

quint32 statusNumber(const QString &field)
{
    return quint32(text::toInt32(text::number(field)));
}

} // namespace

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
    : m_ctx(ctx), m_keyboard(keyboard), m_copyData(copyData)
{
}

void Delivery::DeliverResult(const QString &result, ResultBox box)
{
    if (result.isEmpty())
        return;
    if (showResult)
        showResult(box, result);
    if (m_ctx.settings.S_LOCKER_YN == QLatin1String("Y"))
        SendCopyData(result);
    else
        TypeText(result + u'\r');
}

void Delivery::SendCopyData(const QString &result)
{
    const CopyDataFields fields = CopyDataFields::of(result);
    if (traceOn(m_ctx))
        WriteLog(m_ctx, QStringLiteral("Return dwData=[") + fields.status + QStringLiteral("], lpData=[")
                            + fields.text + u']');
    noteCopyDataResult(
        m_copyData.send(m_ctx.settings.S_LOCKER_NAME, windowHandle, makeCopyDataRecord(fields, m_ctx.codec)));
}

void Delivery::noteCopyDataResult(CopyDataResult result)
{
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
