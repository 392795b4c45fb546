// vuvu (not a vu site): a mobile read starting with "KH" (upper case only) is a mobile
// ID, any other a card, both for its normalization.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace vuvu {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, b.startsWith(u"KH") ? InputType::MobileId : InputType::Card};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

} // namespace vuvu
