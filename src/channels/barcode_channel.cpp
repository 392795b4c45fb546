#include "channels/barcode_channel.h"

#include "channels/delivery.h"
#include "channels/read_until_etx.h"
#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "platform/serial_port.h"
#include "startup/write_log.h"


namespace {

const QString kStx(QChar(2)), kEtx(QChar(3)), kCr(QChar(13)), kLf(QChar(10)), kNul(QChar(0));

// Site 우석's numbers are ten digits: a ten-character read loses its last character for a
// leading "0", a shorter one is padded with zeros in front.
QString wooseokNumber(QString buffer)
{
    buffer = text::remove(text::trim(buffer), {kCr, kLf, kStx, kEtx});
    if (buffer.size() == 10)
        return u'0' + buffer.left(9);
    return buffer.size() < 10 ? buffer.rightJustified(10, u'0') : buffer;
}

} // namespace

BarcodeChannel::BarcodeChannel(Context &ctx, SerialPort &port, Delivery &delivery)
    : m_ctx(ctx), m_port(port), m_delivery(delivery)
{
}

void BarcodeChannel::comReadBarcode_OnComm(int commEvent)
{
    m_ctx.MobileCheckMsg.clear();
    if (commEvent != SerialPort::kReceive)
        return;
    try {
        handleRead();
    } catch (const RuntimeError &e) {
        WriteLog(m_ctx, QStringLiteral("comReadBarcode_OnComm: ") + e.description());
    }
}

void BarcodeChannel::handleRead()
{
    const QString site = m_ctx.settings.LIB_NAME;
    const bool dizi = text::left(site, 4) == QLatin1String("dizi");
    const ReadBuffer read = ReadUntilEtx(m_port, dizi ? 1000 : 3000);
    QString buffer = read.text;
    const QString hex = BytesToHex(read.bytes);
    if (dizi) {
        if (traceOn(m_ctx)) {
            WriteLog(m_ctx, QStringLiteral("before Barcode buff=[") + buffer + u']');
            WriteLog(m_ctx, QStringLiteral("before Barcode Hexbuff=[") + hex + u']');
        }
        buffer = text::remove(buffer, {kStx, kEtx});
        // a mobile QR code shown to the barcode reader
        const bool qr = buffer.contains(QLatin1String("seoul0university"));
        buffer = normalize(buffer, qr ? QStringLiteral("MOT") : QStringLiteral("BA"));
        if (traceOn(m_ctx))
            WriteLog(m_ctx, QStringLiteral("after buff=[") + buffer + u']');
    } else {
        if (traceOn(m_ctx)) {
            WriteLog(m_ctx, QStringLiteral("before Ascbuff=[") + buffer + u']');
            WriteLog(m_ctx, QStringLiteral("before Hexbuff=[") + hex + u']');
        }
        buffer = text::trim(text::remove(buffer, {kCr, kLf, kStx, kEtx, kNul}));
        const Settings &s = m_ctx.settings;
        const double start = text::number(s.BARCODE_CUT_START), length = text::number(s.BARCODE_CUT_LENGTH);
        if (s.BARCODE_CUT_YN == QLatin1String("Y") && start > 0 && length > 0) {
            buffer = text::substring(buffer, text::toInt32(start), text::toInt32(length));
        } else {
            buffer = siteRule(buffer);
            if (traceOn(m_ctx))
                WriteLog(m_ctx, QStringLiteral("after buff=[") + buffer + u']');
        }
    }
    if (buffer.isEmpty())
        return;
    if (text::left(site, 2) == QStringLiteral("우석"))
        buffer = wooseokNumber(buffer);
    m_delivery.DeliverResult(buffer, ResultBox::Barcode);
}

// The barcode rule of the site (first four characters of LIB_NAME); first match wins.
QString BarcodeChannel::siteRule(QString buffer)
{
    struct Row {
        const char *site;
        QString (*rule)(BarcodeChannel &, QString &);
    };
    static const Row rows[] = {
        // RF card numbers printed as barcodes
        {"zera", [](BarcodeChannel &c, QString &b) { return c.normalize(b, QStringLiteral("RF")); }},
        // mobile QR codes carry "MM" at positions 2-3 (either case), library cards do not
        {"dida",
         [](BarcodeChannel &c, QString &b) {
             const bool qr = text::substring(b, 2, 2).toUpper() == QLatin1String("MM");
             return c.normalize(b, qr ? QStringLiteral("MOT") : QStringLiteral("BA"));
         }},
        // library card barcodes, normalized by the site's rule
        {"duze", [](BarcodeChannel &c, QString &b) { return c.normalize(b, QStringLiteral("BA")); }},
    };
    const QString prefix = text::left(m_ctx.settings.LIB_NAME, 4);
    for (const Row &row : rows)
        if (prefix == QString::fromUtf8(row.site))
            return row.rule(*this, buffer);
    return buffer;
}

QString BarcodeChannel::normalize(QString &buffer, const QString &inputType)
{
    if (!GetNomalizeString)
        throw RuntimeError(0, QStringLiteral("site normalization is not available for [") + inputType + u']');
    QString raw;
    return GetNomalizeString(buffer, inputType, raw);
}
