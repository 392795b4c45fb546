// vuvu (not a vu site): a mobile read starting with "KH" (upper case only) is a mobile
// ID, any other a card, both for its normalization.
// Its normalization maps a mobile ID by IDCARD_QR (DSN2); cards lose CR.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/mobile_db_checks.h"
#include "identify/normalization.h"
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

QString normalize(Normalization &n)
{
    if (n.is(InputType::Card))
        return text::remove(n.input, ctl::CR);
    if (n.is(InputType::MobileId))
        return GetMobileDbData(n.ctx, text::remove(n.input, ctl::CR), QrTable::IdCardQr, n.site);
    return n.input;
}

} // namespace vuvu
