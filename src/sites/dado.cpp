// dado: a mobile read, without framing and line ends, starting with "_KW" (either case)
// is a QR code for its normalization; any other is handed on as it is.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace dado {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString b = generic::withoutFraming(in.read.text);
    return {b, generic::upperHead(b, 3) == u"_KW" ? InputType::MobileQr : InputType::None};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

} // namespace dado
