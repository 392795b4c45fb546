// KD, named VEZ in its lines. Its mobile QR codes begin with "_KS" (no STX) and hold the time
// they are valid until; the site database's QR table (IDCARD_QR) names their user. Its RF
// reader sends 21-byte frames with 4 header bytes and one byte before ETX, or others with 3
// header bytes; the reads keep what follows the ETX, as the length tells them apart.
#include "identify/mobile_qr_table.h"
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace kd {

namespace {

constexpr QrMarker kQr{"_KS", "VEZ"};

void mobileDescribe(const SiteRead &r)
{
    traceValue(r.ctx, "VEZ before buff=[", r.frame.text);
    traceValue(r.ctx, "VEZ :Comm[ before Hexbuff=[", r.frame.hex);
}

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const Verdict verdict = qrValidUntilTraced(r.ctx, d.text, kQr);
    traceValue(r.ctx, "after buff=[", verdict.text);
    return verdict;
}

void rfDescribe(const SiteRead &r)
{
    traceIfAny(r.ctx, "before buff=[", r.frame.text);
    traceValue(r.ctx, "KD: Before RF buff=[", r.frame.text);
}

Decoded rfDecode(const DecodeInput &in)
{
    QString b = in.read.text;
    const qsizetype etx = text::find(b, QString(ctl::ETX));
    if (in.read.bytes.size() == 21) // a hex dump of 42 digits
        return {text::substring(text::left(b, etx - 2), 5).replace(ctl::NUL, u' ')};
    return {text::substring(text::left(b, etx - 1), 4)};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    traceValue(r.ctx, "KD: After RF buff=[", d.text);
    return Verdict::id(d.text);
}

} // namespace

const ReaderRule mobile{mobileDescribe, generic::wholeRead, mobileIdentify};
const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace kd
