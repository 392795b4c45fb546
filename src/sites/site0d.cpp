// 0D: the RF reader sends the card number between STX and ETX and CR LF, padded with NUL.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace site0d {

namespace {

void rfDescribe(const SiteRead &r) { logValue(r.ctx, "0D before buff=[", r.frame.text); }

Decoded rfDecode(const DecodeInput &in)
{
    return {text::remove(in.read.text, {ctl::STX, ctl::ETX, ctl::NUL, ctl::CR, ctl::LF})};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    logValue(r.ctx, "0D after buff=[", d.text);
    return Verdict::id(d.text);
}

} // namespace

const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace site0d
