// vaze: a mobile read, without framing and line ends, starting with "SY" (either case) or
// longer than 30 characters is a QR code, any other a card, both for its normalization.
// Its normalization checks a valid-from stamp (the past only) and takes the ID from position 37.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "identify/time_check.h"
#include "sites/generic.h"
#include "sites/site_rules.h"
#include "startup/context.h"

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

// QR: a valid-from stamp at position 18 that may lie in the future, the ID from position 37.
QString normalize(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return n.input;
    const QString stamp = text::substring(n.input, 18, 14);
    const TimeCheck check = MobTimeCheck(n.ctx, stamp, n.ctx.settings.MOBILE_CHECK, StampWindow::PastOnly);
    n.input = check.ok ? text::trim(text::substring(n.input, 37, 20)) : check.message;
    return n.input;
}

} // namespace vaze
