// 서울 and the sites that are 서울 under other names: dizi, zera and zare. Their RF readers
// send the card number at fixed places (zare hands the read to its normalization instead);
// dizi's barcode reader also reads mobile QR codes, zera's barcodes are RF card numbers, and
// zera's and zare's mobile reads go to their normalization. zera's normalization cuts its
// card numbers, zare's checks a QR's time window and maps it by IDCARD_QR, and dizi's runs the
// card check procedure of its campus (a mobile card decrypted by the issuer's routine first).
#include "core/byte_text.h"
#include "core/control_chars.h"
#include "core/site_match.h"
#include "core/text_ops.h"
#include "db/dodiva_proc.h"
#include "identify/dodiva_decrypt.h"
#include "identify/mobile_db_checks.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace seoul {

namespace {

// dizi's barcode reader keeps CR, LF and blanks and knows no barcode cut; a mobile QR code
// carries the university's tag.
void diziDescribe(const SiteRead &r)
{
    traceValue(r.ctx, "before Barcode buff=[", r.frame.text);
    traceValue(r.ctx, "before Barcode Hexbuff=[", r.frame.hex);
}

Decoded diziDecode(const DecodeInput &in)
{
    const QString b = text::remove(in.read.text, {ctl::STX, ctl::ETX});
    return {b, b.contains(QLatin1String("seoul0university")) ? InputType::MobileQr : InputType::Card};
}

Verdict diziIdentify(const SiteRead &r, const Decoded &d)
{
    const QString result = r.normalize(d);
    traceValue(r.ctx, "after buff=[", result);
    return Verdict::id(result);
}

Decoded zeraBarcodeDecode(const DecodeInput &in) { return generic::cleanedBarcode(in, InputType::RfCard); }
Decoded zeraMobileDecode(const DecodeInput &in) { return {in.read.text, InputType::MobileId}; }

Decoded zareMobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, generic::upperHead(b, 2) == u"SW" ? InputType::MobileQr : InputType::Card};
}

void rfDescribe(const SiteRead &r) { traceIfAny(r.ctx, "before buff=[", r.frame.text); }

// Bytes 9 to 23 without NUL, then byte 24 as hex.
Decoded rfDecode(const DecodeInput &in)
{
    const QString &t = in.read.text;
    return {text::remove(text::substring(t, 9, 15), ctl::NUL) + TextToHex(text::substring(t, 24, 1), in.codec)};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    traceIfAny(r.ctx, "after buff=[", d.text);
    return Verdict::id(d.text);
}

Decoded zareRfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }

Verdict zareRfIdentify(const SiteRead &r, const Decoded &d)
{
    const QString result = r.normalize(d);
    traceIfAny(r.ctx, "after buff=[", result);
    return Verdict::id(result);
}

} // namespace

const ReaderRule diziBarcode{diziDescribe, diziDecode, diziIdentify};
const ReaderRule zeraBarcode{generic::describeBarcode, zeraBarcodeDecode, generic::identifyBarcode};
const ReaderRule zeraMobile{generic::describeMobile, zeraMobileDecode, generic::identifyMobile};
const ReaderRule zareMobile{generic::describeMobile, zareMobileDecode, generic::identifyMobile};
const ReaderRule zareRf{rfDescribe, zareRfDecode, zareRfIdentify};
const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

namespace {

// Department 보건 reads carry one character more.
QString healthDepartmentCut(Normalization &n)
{
    const QString &dept = n.ctx.settings.DEPT_NAME;
    if (!dept.isEmpty() && text::left(dept, 2) == u"보건")
        n.input = text::left(n.input, n.input.size() - 1);
    return n.input;
}

// The campuses whose card check differs: the computing centre runs the procedure under its own
// name and place code; one campus's database wakes with a plain statement.
const SiteMatch kDiziComputingCentre{{}, {}, {"rariruv", "dizi교전산"}};
const SiteMatch kDiziPlainProbe{{}, {}, {"dizi전산"}};

QString diziCardCheck(Normalization &n)
{
    const CardCheckSite site{n.site, kDiziComputingCentre.matches(n.site), kDiziPlainProbe.matches(n.site)};
    return Dodiva_Proc(n.ctx, n.record, n.ctx.settings.DSN1, site) ? n.record.DbUserId : QStringLiteral("000000000000");
}

QString diziPlasticCard(Normalization &n)
{
    QString tmp = n.input;
    const bool issuedBy7043 = text::left(tmp, 4) == u"7043";
    if (issuedBy7043)
        tmp = text::substring(tmp, 6);
    n.record.CardKind = issuedBy7043 ? QStringLiteral("06") : QStringLiteral("03");
    n.record.CardIssueDegree = text::left(tmp, 2);
    n.record.CardIdNo = text::substring(tmp, 3, 13);
    return diziCardCheck(n);
}

QString diziMobileCard(Normalization &n)
{
    QString tmp = text::remove(n.input, {ctl::STX, ctl::ETX});
    const QString status = diziMobileStatus(n.ctx, tmp);
    if (status != u"TR" && status != u"SU") {
        WriteLog(n.ctx, QStringLiteral("서울대 Dodiva 복호화 실패!!"));
        WriteLog(n.ctx, QStringLiteral("buff=[") + tmp + u']');
        return QStringLiteral("999999999999");
    }
    n.record.CardIssueDegree = text::substring(tmp, 47, 2);
    tmp = text::remove(text::substring(HexToText(tmp), 9, 15), {QStringLiteral(" "), ctl::NUL});
    n.record.CardIdNo = tmp;
    n.record.CardKind = QStringLiteral("05");
    return diziCardCheck(n);
}

} // namespace

QString zeraNormalize(Normalization &n)
{
    if (n.is(InputType::MobileId)) {
        n.input = text::remove(n.input, {ctl::CR, ctl::LF});
        const bool whole = n.input.startsWith(u"EM") || n.input.startsWith(u"WM");
        if (!whole && n.input.startsWith(u"S0")) {
            n.input = text::substring(n.input, 4);
            n.input = text::trim(text::left(n.input, n.input.size() - 2));
        } else if (!whole) {
            n.input = text::substring(n.input, 4, 10);
        }
        n.input = text::trim(n.input);
        return n.input;
    }
    if (n.is(InputType::RfCard)) {
        n.input = text::trim(text::substring(n.input, 4, 10));
        return n.input;
    }
    return {};
}

QString zareNormalize(Normalization &n)
{
    if (n.is(InputType::RfCard)) {
        n.input = textBeforeEtx(n.input);
        n.input = text::remove(text::substring(n.input, 4), {ctl::NUL, QStringLiteral(" ")});
    } else if (n.is(InputType::MobileQr)) {
        const TimeCheck check = timedQrToId(n, StampPlace::Whole);
        if (!check.ok)
            return check.message;
    } else {
        n.input = text::trim(text::remove(n.input, {ctl::STX, ctl::ETX, ctl::LF}));
        n.input = text::trim(text::remove(n.input, ctl::CR));
    }
    return healthDepartmentCut(n);
}

QString diziNormalize(Normalization &n)
{
    return n.is(InputType::MobileQr) ? diziMobileCard(n) : diziPlasticCard(n);
}

} // namespace seoul
