// davi: a mobile read starting with STX and "_CJ" is a mobile ID, any other a card, both
// for its normalization.
// Its normalization looks a mobile ID up in the web service (its login check answer).
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "web/cls_haksa_bt.h"

namespace davi {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, b.startsWith(ctl::STX + QStringLiteral("_CJ")) ? InputType::MobileId : InputType::Card};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

QString normalize(Normalization &n)
{
    if (n.is(InputType::Card))
        return generic::withoutFraming(n.input);
    if (!n.is(InputType::MobileId))
        return n.input;
    const UserService service{n.site, AnswerElements::LoginCheck};
    return n.web().GetWebUserIdo(service, n.ctx.settings.URL1, generic::withoutFraming(n.input), QString(), QString()).userId;
}

} // namespace davi
