// 성남: after STX and one more byte up to ETX, the RF reader sends the card number's
// character pairs in reverse order.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace seongnam {

namespace {

// The character pairs of `s` from the last to the first. For an odd length the pairs are
// counted from the end and their number is half the length rounded to even, so the first
// character comes out with its neighbour (ABCDEFG gives FGDEBCAB) or not at all (ABCDEFGHI
// gives HIFGDEBC): the readers that send odd lengths rely on exactly this.
QString reversePairs(const QString &s)
{
    const qint32 pairs = text::toInt32(s.size() / 2.0);
    QString reversed;
    for (qint32 i = 1; i <= pairs; ++i)
        reversed += text::substring(text::right(s, 2 * i), 1, 2);
    return reversed;
}

void rfDescribe(const SiteRead &r) { logValue(r.ctx, "성남 before buff=[", r.frame.text); }

Decoded rfDecode(const DecodeInput &in)
{
    const QString &t = in.read.text;
    QString b = text::substring(t, text::find(t, QString(ctl::STX)) + 2);
    b = text::substring(b, 1, text::find(b, QString(ctl::ETX)) - 1);
    return {reversePairs(b)};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    logValue(r.ctx, "성남 after buff=[", d.text);
    return Verdict::id(d.text);
}

} // namespace

const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace seongnam
