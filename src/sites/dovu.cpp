// dovu: a mobile read, without framing and line ends, starting with "_HU" (either case)
// is a QR code, any other a card, both for its normalization.
// Its normalization asks the QR authorization service (QR_AUTH_URL).
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"
#include "web/mod_web.h"

namespace dovu {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString b = generic::withoutFraming(in.read.text);
    return {b, generic::upperHead(b, 3) == u"_HU" ? InputType::MobileQr : InputType::Card};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

QString normalize(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return n.input;
    QString reply;
    n.input = IDO_QR_WEB(n.ctx, n.input, reply, QrAuthorization::Offered);
    return n.input;
}

} // namespace dovu
