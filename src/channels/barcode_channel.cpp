#include "channels/barcode_channel.h"

#include "channels/delivery.h"
#include "channels/read_limits.h"
#include "core/byte_text.h"
#include "core/site_match.h"
#include "core/text_ops.h"
#include "platform/serial_port.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

namespace {

const QString kStx(QChar(2)), kEtx(QChar(3)), kCr(QChar(13)), kLf(QChar(10)), kNul(QChar(0));

using Rule = QString (*)(BarcodeChannel &, QString &);

// How a site's read is cleaned before its rule: `Cleaned` drops CR, LF, STX, ETX, NUL and
// outer blanks and lets the barcode cut replace the rule; `RawText` drops only STX and ETX.
enum class Cleaning { Cleaned, RawText };

struct BarcodeRow {
    SiteMatch match;
    int limit;         // empty polls before a read without ETX ends
    Cleaning cleaning;
    Rule rule;         // null: the cleaned buffer is the result
};

QString asCard(BarcodeChannel &c, QString &b) { return c.normalize(b, InputType::Card); }
QString asRfCard(BarcodeChannel &c, QString &b) { return c.normalize(b, InputType::RfCard); }
// a mobile QR code carries "MM" at positions 2-3 (either case), a library card does not
QString didaQrOrCard(BarcodeChannel &c, QString &b)
{
    const bool qr = text::substring(b, 2, 2).toUpper() == QLatin1String("MM");
    return c.normalize(b, qr ? InputType::MobileQr : InputType::Card);
}
// a mobile QR code shown to the barcode reader carries the university's tag
QString diziQrOrCard(BarcodeChannel &c, QString &b)
{
    const bool qr = b.contains(QLatin1String("seoul0university"));
    return c.normalize(b, qr ? InputType::MobileQr : InputType::Card);
}

// clang-format off
const BarcodeRow kBarcodeRows[] = {
    // match                 limit  cleaning           rule
    {{{"dizi"}},             1000,  Cleaning::RawText, diziQrOrCard},  // keeps CR, LF, blanks; no cut
    {{{"zera"}},             3000,  Cleaning::Cleaned, asRfCard},      // RF card numbers as barcodes
    {{{"dida"}},             3000,  Cleaning::Cleaned, didaQrOrCard},
    {{{"duze"}},             3000,  Cleaning::Cleaned, asCard},
    {SiteMatch::any(),       3000,  Cleaning::Cleaned, nullptr},
};
// clang-format on

// Site 우석's numbers are ten digits: a ten-character read loses its last character for a
// leading "0", a shorter one is padded with zeros in front.
const SiteMatch kWooseok{{"우석"}};
QString wooseokNumber(QString buffer)
{
    buffer = text::remove(text::trim(buffer), {kCr, kLf, kStx, kEtx});
    if (buffer.size() == 10)
        return u'0' + buffer.left(9);
    return buffer.size() < 10 ? buffer.rightJustified(10, u'0') : buffer;
}

// The barcode cut of the settings: a start and length both above 0 with the switch on.
bool cutBarcode(const Settings &s, QString &buffer)
{
    const double start = text::number(s.BARCODE_CUT_START), length = text::number(s.BARCODE_CUT_LENGTH);
    if (s.BARCODE_CUT_YN != QLatin1String("Y") || start <= 0 || length <= 0)
        return false;
    buffer = text::substring(buffer, text::toInt32(start), text::toInt32(length));
    return true;
}

} // namespace

BarcodeChannel::BarcodeChannel(Context &ctx, SerialPort &port, Delivery &delivery)
    : GetNomalizeString(siteNormalizer(ctx)), m_ctx(ctx), m_port(port), m_delivery(delivery), m_frames(maxReadBytes(ctx))
{
}

void BarcodeChannel::comReadBarcode_OnComm(int commEvent)
{
    if (commEvent != SerialPort::kReceive)
        return;
    do {
        QString failure;
        runGuarded(m_ctx, QStringLiteral("comReadBarcode_OnComm"), [this] { handleRead(); }, ErrorRecord::LineOnly, &failure);
        m_delivery.endRead(ResultBox::Barcode, failure);
    } while (m_frames.hasPending());
}

void BarcodeChannel::handleRead()
{
    const BarcodeRow &row = *siteRow(kBarcodeRows, m_ctx.settings.LIB_NAME);
    const ReadBuffer read = m_frames.read(m_port, {FrameSpec::End::Etx, row.limit});
    m_delivery.beginRead(ResultBox::Barcode, read);
    if (refuseTooLong(m_ctx, read, QStringLiteral("comReadBarcode_OnComm")))
        return;
    QString buffer = read.text;
    const QString hex = BytesToHex(read.bytes);
    if (row.cleaning == Cleaning::RawText) {
        trace(m_ctx, QStringLiteral("before Barcode buff=[") + buffer + u']');
        trace(m_ctx, QStringLiteral("before Barcode Hexbuff=[") + hex + u']');
        buffer = text::remove(buffer, {kStx, kEtx});
        buffer = row.rule(*this, buffer);
        trace(m_ctx, QStringLiteral("after buff=[") + buffer + u']');
    } else {
        trace(m_ctx, QStringLiteral("before Ascbuff=[") + buffer + u']');
        trace(m_ctx, QStringLiteral("before Hexbuff=[") + hex + u']');
        buffer = text::trim(text::remove(buffer, {kCr, kLf, kStx, kEtx, kNul}));
        if (!cutBarcode(m_ctx.settings, buffer)) {
            if (row.rule)
                buffer = row.rule(*this, buffer);
            trace(m_ctx, QStringLiteral("after buff=[") + buffer + u']');
        }
    }
    if (buffer.isEmpty())
        return;
    if (kWooseok.matches(m_ctx.settings.LIB_NAME))
        buffer = wooseokNumber(buffer);
    m_delivery.DeliverResult(buffer, ResultBox::Barcode);
}

QString BarcodeChannel::normalize(QString &buffer, InputType inputType)
{
    QString raw;
    return normalizeRead(GetNomalizeString, buffer, inputType, raw);
}
