// 덕성: its mobile QR codes end with the 14-digit time they were issued and are valid from
// three minutes before now to three minutes after (a code starting with "F" always is).
#include "identify/mobile_qr_table.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace deokseong {

namespace {

void mobileDescribe(const SiteRead &r)
{
    traceValue(r.ctx, "덕성 before buff=[", r.frame.text);
    traceValue(r.ctx, "덕성 :Comm[ before Hexbuff=[", r.frame.hex);
}

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const Verdict verdict = qrInTimeWindow(r.ctx, d.text);
    traceValue(r.ctx, "after buff=[", verdict.text);
    return verdict;
}

} // namespace

const ReaderRule mobile{mobileDescribe, generic::wholeRead, mobileIdentify};

} // namespace deokseong
