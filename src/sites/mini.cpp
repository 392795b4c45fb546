// 미니: the RF reader sends the card number between STX and ETX, padded with NUL and "*".
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace mini {

namespace {

void rfDescribe(const SiteRead &r) { logValue(r.ctx, "미니 before buff=[", r.frame.text); }

Decoded rfDecode(const DecodeInput &in)
{
    return {text::remove(in.read.text, {ctl::STX, ctl::ETX, ctl::NUL, QStringLiteral("*")})};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    logValue(r.ctx, "미니 after buff=[", d.text);
    return Verdict::id(d.text);
}

} // namespace

const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace mini
