// zaza and rudo, whose normalizations ask the same kind of web service. At zaza a mobile read
// starting with "_SW" (either case, with or without STX before it) is a mobile ID; at rudo
// one longer than 30 characters is; any other is a card.
#include "core/control_chars.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace zaza {

namespace {

Decoded zazaDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    const bool id = generic::upperHead(b, 3) == u"_SW" || generic::upperHead(b, 4) == ctl::STX + QStringLiteral("_SW");
    return {b, id ? InputType::MobileId : InputType::Card};
}

Decoded rudoDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, b.size() > 30 ? InputType::MobileId : InputType::Card};
}

} // namespace

const ReaderRule zazaMobile{generic::describeMobile, zazaDecode, generic::identifyMobile};
const ReaderRule rudoMobile{generic::describeMobile, rudoDecode, generic::identifyMobile};

} // namespace zaza
