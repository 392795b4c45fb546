// 광운: its RF reads go to its normalization as they are.
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace kwangwoon {

namespace {

void rfDescribe(const SiteRead &r)
{
    traceIfAny(r.ctx, "before buff=[", r.frame.text);
    traceValue(r.ctx, "광운: Before RF buff=[", r.frame.text);
}

Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    const QString result = r.normalize(d);
    traceValue(r.ctx, "광운: After RF buff=[", result);
    return Verdict::id(result);
}

} // namespace

const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace kwangwoon
