// 카보: the card number of a mobile read sits after ten characters of header, sixteen digits
// at most.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace kabo {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    return {text::left(text::substring(text::remove(in.read.text, {ctl::SOH, ctl::STX, ctl::ETX}), 11), 16)};
}

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    traceValue(r.ctx, "after buff=[", d.text);
    return Verdict::id(d.text);
}

} // namespace

const ReaderRule mobile{nullptr, mobileDecode, mobileIdentify};

} // namespace kabo
