/*
 * Carries out the vu대학 key dialogue. vuUniversityRule tells a return frame from a read frame by
 * the frame's second byte. A return frame yields the user number for delivery. A read frame is
 * answered with an 18-byte command carrying the card's key, computed by the key routine, which is
 * loaded on first use. readerKeyCommand builds both the logged hex and the written bytes.
 */
#include "channels/rf_key_exchange.h"

#include "channels/delivery.h"
#include "channels/rf_reader_key.h"
#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "platform/serial_port.h"
#include "startup/write_log.h"

namespace {

constexpr int kCommandBytes = 18;

// The user's number from byte 4 up to the first ETX, spaces dropped.
QString returnedNumber(const RfRead &r, const QString &hex)
{
    trace(r.ctx, QStringLiteral("vu대학 Return HEX Orgbuff=[") + hex + u']');
    QString b = text::substring(r.frame.text, 4);
    // find gives the ETX position within b, so a length one less keeps the text up to the ETX but
    // not including it.
    b = text::substring(b, 1, text::find(b, rfchar::kEtx) - 1);
    b = text::remove(b, rfchar::kSpace);
    trace(r.ctx, QStringLiteral("vu대학 Return ASCII Normbuff=[") + b + u']');
    return b;
}

// Answers a read frame with the card's key; nothing is delivered for it.
void answerWithKey(const RfRead &r, const QString &hex)
{
    trace(r.ctx, QStringLiteral("vu대학 Read Hex Orgbuff=[") + hex + u']');
    if (!hex.startsWith(QLatin1String("02A0"))) {
        r.delivery.Beep();
        return;
    }
    const QString card = text::substring(r.frame.text, 4, 8);
    trace(r.ctx, QStringLiteral("vu대학 Read ASCII Normbuff=[") + card + u']');
    if (!r.mifareKey)
        r.mifareKey = siteMifareKey(r.ctx);
    const QString key = r.ctx.codec.decode(r.mifareKey(r.ctx.codec.encode(card)));
    const QString sendText = QStringLiteral("02A10C") + TextToHex(key, r.ctx.codec) + QStringLiteral("03");
    trace(r.ctx, QStringLiteral("vu대학 SENDSTR = [") + sendText + u']');
    const ReaderKeyCommand command = readerKeyCommand(sendText);
    WriteLog(r.ctx, QStringLiteral("vu대학 OUTPUT = [") + command.hex + u']');
    r.port.output(command.bytes);
}

} // namespace

ReaderKeyCommand readerKeyCommand(const QString &sendText)
{
    QString hex = sendText;
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    quint8 check = 0;
    for (const char byte : std::as_const(bytes))
        check ^= static_cast<quint8>(byte);
    hex += QStringLiteral("%1").arg(check, 2, 16, QLatin1Char('0')).toUpper();
    bytes += static_cast<char>(check);
    // A 12-byte key gives 3 + 12 + 1 = 16 bytes, plus the check makes 17, leaving one zero byte of
    // padding. A key too long to fit throws before any padding is added.
    if (bytes.size() > kCommandBytes)
        throw RuntimeError::subscriptOutOfRange();
    bytes += QByteArray(kCommandBytes - bytes.size(), '\0');
    return {hex, bytes};
}

QString vuUniversityRule(const RfRead &r)
{
    const QString hex = BytesToHex(r.frame.bytes);
    // The second byte is compared as a decimal number, so "64" means the byte '@'. A frame shorter
    // than two bytes gets an empty kind and is handled as a read frame.
    const QString kind = r.frame.bytes.size() >= 2 ? QString::number(static_cast<quint8>(r.frame.bytes[1])) : QString();
    trace(r.ctx, QStringLiteral("vu대 Hexbuff=[") + hex + QStringLiteral("], GUBUN=") + kind + u']');
    if (kind == QLatin1String("64"))
        return returnedNumber(r, hex);
    answerWithKey(r, hex);
    return {};
}
