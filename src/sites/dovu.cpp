// dovu: a mobile read, without framing and line ends, starting with "_HU" (either case)
// is a QR code, any other a card, both for its normalization.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace dovu {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString b = generic::withoutFraming(in.read.text);
    return {b, generic::upperHead(b, 3) == u"_HU" ? InputType::MobileQr : InputType::Card};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

} // namespace dovu
