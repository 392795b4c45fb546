// dizu: a mobile read starting with "SY" (either case) is a QR code for its normalization;
// any other is handed on as it is.
// Its normalization checks the QR's time window and maps it by IDCARD_QR (DSN2).
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/mobile_db_checks.h"
#include "identify/normalization.h"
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

QString normalize(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return n.input;
    const TimeCheck check = timedQrToId(n, StampPlace::BeforeLastFive);
    return check.ok ? n.input : check.message;
}

} // namespace dizu
