// dida: a mobile QR code carries "MM" at positions 2-3 (either case), on the mobile and the
// barcode reader alike; RF cards go to the normalization as they are.
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace dida {

namespace {

InputType qrOrCard(const QString &b)
{
    return text::substring(b, 2, 2).toUpper() == u"MM" ? InputType::MobileQr : InputType::Card;
}

Decoded barcodeDecode(const DecodeInput &in)
{
    Decoded d = generic::cleanedBarcode(in, InputType::Card);
    if (d.inputType != InputType::None)
        d.inputType = qrOrCard(d.text);
    return d;
}

Decoded mobileDecode(const DecodeInput &in) { return {in.read.text, qrOrCard(in.read.text)}; }
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }

} // namespace

const ReaderRule barcode{generic::describeBarcode, barcodeDecode, generic::identifyBarcode};
const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};
const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

} // namespace dida
