// vu and vu대학 (vuvu is another site). vu's mobile IDs are confirmed by its web service.
// vu대학's RF reader holds a key dialogue: a return frame (second byte "@") carries the user's
// number and is handed on; a read frame (02 A0) carries the card number and is answered with
// the card's key from the site's key library; any other frame is refused with a beep. The
// other vu sites have no RF rule.
#include "sites/vu.h"

#include "core/byte_text.h"
#include "core/control_chars.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "identify/mobile_web_check.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"
#include "web/web_settings.h"

namespace vu {

namespace {

constexpr MobileWebSite kWeb{&clsHAKSA_BT::Mobile_WebProc_vu, webClientAddress, "vu", true};
constexpr int kCommandBytes = 18;

void mobileDescribe(const SiteRead &r) { traceValue(r.ctx, "before buff=[", r.frame.text); }

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    return Verdict::id(mobileWebCheck(r.ctx, d.text, kWeb));
}

QString frameKind(const ReadBuffer &frame)
{
    return frame.bytes.size() >= 2 ? QString::number(static_cast<quint8>(frame.bytes[1])) : QString();
}

void universityDescribe(const SiteRead &r)
{
    trace(r.ctx, QStringLiteral("vu대 Hexbuff=[") + BytesToHex(r.frame.bytes) + QStringLiteral("], GUBUN=") +
                     frameKind(r.frame) + u']');
}

// The user's number from byte 4 up to the first ETX, spaces dropped.
QString returnedNumber(const SiteRead &r, const QString &hex)
{
    trace(r.ctx, QStringLiteral("vu대학 Return HEX Orgbuff=[") + hex + u']');
    QString b = text::substring(r.frame.text, 4);
    b = text::substring(b, 1, text::find(b, QString(ctl::ETX)) - 1);
    b = text::remove(b, QStringLiteral(" "));
    trace(r.ctx, QStringLiteral("vu대학 Return ASCII Normbuff=[") + b + u']');
    return b;
}

// Answers a read frame with the card's key; nothing is handed on for it.
void answerWithKey(const SiteRead &r, const QString &hex)
{
    trace(r.ctx, QStringLiteral("vu대학 Read Hex Orgbuff=[") + hex + u']');
    if (!hex.startsWith(QLatin1String("02A0"))) {
        r.steps.beep();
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
    r.steps.answerReader(command.bytes);
}

Verdict universityIdentify(const SiteRead &r, const Decoded &)
{
    const QString hex = BytesToHex(r.frame.bytes);
    if (frameKind(r.frame) == QLatin1String("64"))
        return Verdict::id(returnedNumber(r, hex));
    answerWithKey(r, hex);
    return Verdict::nothing();
}

} // namespace

const ReaderRule mobile{mobileDescribe, generic::wholeRead, mobileIdentify};
const ReaderRule universityRf{universityDescribe, generic::wholeRead, universityIdentify};

} // namespace vu

ReaderKeyCommand readerKeyCommand(const QString &sendText)
{
    QString hex = sendText;
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    quint8 check = 0;
    for (const char byte : std::as_const(bytes))
        check ^= static_cast<quint8>(byte);
    hex += QStringLiteral("%1").arg(check, 2, 16, QLatin1Char('0')).toUpper();
    bytes += static_cast<char>(check);
    if (bytes.size() > vu::kCommandBytes)
        throw RuntimeError::subscriptOutOfRange();
    bytes += QByteArray(vu::kCommandBytes - bytes.size(), '\0');
    return {hex, bytes};
}

MifareKey siteMifareKey(Context &ctx)
{
    const QString path = ctx.localValue(QStringLiteral("MIFARE_KEY_LIBRARY"));
    QString error;
    if (MifareKey key = loadMifareKeyLibrary(path, error))
        return key;
    if (error.isEmpty())
        return referenceMifareKey;
    // A reader given the transport key instead of the site's would be refused by every card,
    // and silently: the read fails as an error instead, and the reader gets no answer.
    WriteLog(ctx, QStringLiteral("GetMifareKey: key library not loaded [") + error + QStringLiteral("], no key sent"));
    return [error](const QByteArray &) -> QByteArray { throw RuntimeError(48, error); };
}

QByteArray referenceMifareKey(const QByteArray &)
{
    return QByteArrayLiteral("FFFFFFFFFFFF");
}
