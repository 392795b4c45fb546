// zaza and rudo, whose normalizations ask the same kind of web service. At zaza a mobile read
// starting with "_SW" (either case, with or without STX before it) is a mobile ID; at rudo
// one longer than 30 characters is; any other is a card.
// Their normalization looks a mobile ID up with the PC's time of the read.
#include "core/control_chars.h"
#include "identify/normalization.h"
#include "identify/time_check.h"
#include "sites/generic.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "web/cls_haksa_bt.h"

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

// The mobile ID goes to the service with the PC's time of the read; the service's answer
// begins with text before its XML declaration.
QString normalize(Normalization &n)
{
    if (n.is(InputType::Card))
        return generic::withoutFraming(n.input);
    if (!n.is(InputType::MobileId))
        return n.input;
    const UserService service{n.site, AnswerElements::UserId, true};
    const QString now = stampOf(n.ctx.clock->now());
    return n.web().GetWebUserIdo(service, n.ctx.settings.URL1, generic::withoutFraming(n.input), now, QString()).userId;
}

} // namespace zaza
