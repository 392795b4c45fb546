// davi: a mobile read starting with STX and "_CJ" is a mobile ID, any other a card, both
// for its normalization.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace davi {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, b.startsWith(ctl::STX + QStringLiteral("_CJ")) ? InputType::MobileId : InputType::Card};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

} // namespace davi
