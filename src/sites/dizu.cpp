// dizu: a mobile read starting with "SY" (either case) is a QR code for its normalization;
// any other is handed on as it is.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace dizu {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, generic::upperHead(b, 2) == u"SY" ? InputType::MobileQr : InputType::None};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

} // namespace dizu
