// 세명: every mobile read is a QR code for its normalization.
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace semyung {

namespace {

void mobileDescribe(const SiteRead &r)
{
    traceValue(r.ctx, "세명 before Ascbuff=[", r.frame.text);
    traceValue(r.ctx, "세명 before Hexbuff=[", r.frame.hex);
}

Decoded mobileDecode(const DecodeInput &in) { return {in.read.text, InputType::MobileQr}; }

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const QString result = r.normalize(d);
    traceValue(r.ctx, "세명 after buff=[", result);
    return Verdict::id(result);
}

} // namespace

const ReaderRule mobile{mobileDescribe, mobileDecode, mobileIdentify};

} // namespace semyung
