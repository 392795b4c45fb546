// 서울 and the sites that are 서울 under other names: dizi, zera and zare. Their RF readers
// send the card number at fixed places (zare hands the read to its normalization instead);
// dizi's barcode reader also reads mobile QR codes, zera's barcodes are RF card numbers, and
// zera's and zare's mobile reads go to their normalization.
#include "core/byte_text.h"
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/context.h"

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

} // namespace seoul
