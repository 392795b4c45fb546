// vaze: a mobile read, without framing and line ends, starting with "SY" (either case) or
// longer than 30 characters is a QR code, any other a card, both for its normalization.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace vaze {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString b = generic::withoutFraming(in.read.text);
    const bool qr = generic::upperHead(b, 2) == u"SY" || b.size() > 30;
    return {b, qr ? InputType::MobileQr : InputType::Card};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

} // namespace vaze
