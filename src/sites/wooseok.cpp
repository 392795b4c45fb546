// 우석: its numbers are ten digits. A ten-character barcode loses its last character for a
// leading "0", a shorter one is padded with zeros in front.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace wooseok {

namespace {

QString tenDigits(QString b)
{
    b = text::remove(text::trim(b), {ctl::CR, ctl::LF, ctl::STX, ctl::ETX});
    if (b.size() == 10)
        return u'0' + b.left(9);
    return b.size() < 10 ? b.rightJustified(10, u'0') : b;
}

Decoded barcodeDecode(const DecodeInput &in) { return generic::cleanedBarcode(in, InputType::None); }

Verdict barcodeIdentify(const SiteRead &r, const Decoded &d)
{
    const Verdict v = generic::identifyBarcode(r, d);
    return v.kind == Verdict::Kind::Nothing ? v : Verdict::id(tenDigits(v.text));
}

} // namespace

const ReaderRule barcode{generic::describeBarcode, barcodeDecode, barcodeIdentify};

} // namespace wooseok
