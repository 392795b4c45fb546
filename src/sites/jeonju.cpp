// 전주. A mobile read with "M" as its second character is a mobile ID, anything else a card,
// both for its normalization. Its RF reader's frames begin with STX and carry the card number
// at bytes 19 to 33.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace jeonju {

namespace {

void mobileDescribe(const SiteRead &r)
{
    traceValue(r.ctx, "전주 before Ascbuff=[", r.frame.text);
    traceValue(r.ctx, "전주 before Hexbuff=[", r.frame.hex);
}

Decoded mobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, text::substring(b, 2, 1) == u"M" ? InputType::MobileId : InputType::Card};
}

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const QString result = r.normalize(d);
    traceValue(r.ctx, "전주 after buff=[", result);
    return Verdict::id(result);
}

bool framed(const ReadBuffer &read) { return read.text.startsWith(ctl::STX); }

void rfDescribe(const SiteRead &r)
{
    if (!framed(r.frame))
        return;
    traceValue(r.ctx, "전주 before Ascbuff=[", r.frame.text);
    traceValue(r.ctx, "전주 before Hexbuff=[", r.frame.hex);
}

// Bytes 19 to 33 of a read that starts with STX, padding dropped; nothing otherwise.
Decoded rfDecode(const DecodeInput &in)
{
    if (!framed(in.read))
        return {};
    return {text::remove(text::substring(in.read.text, 19, 15),
                         {ctl::STX, ctl::ETX, ctl::NUL, ctl::CR, ctl::LF, QStringLiteral(" ")})};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    if (framed(r.frame))
        traceValue(r.ctx, "전주 after buff=[", d.text);
    return Verdict::id(d.text);
}

} // namespace

const ReaderRule mobile{mobileDescribe, mobileDecode, mobileIdentify};
const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace jeonju
