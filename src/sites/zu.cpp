// zu and zu대학 (zuvo is another site). zu's RF reader sends a 9-byte header, a two-digit
// length n, the number (n characters) and more fields: the ID is the two characters at 16-17
// after the header, then the number; the read is cut at its last ETX. At zu대학 a mobile read
// starting with "JJ" (either case) is a QR code, any other a card, both for its normalization.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace zu {

namespace {

void rfDescribe(const SiteRead &r) { logValue(r.ctx, "zu before buff=[", r.frame.text); }

Decoded rfDecode(const DecodeInput &in)
{
    QString b = text::substring(in.read.text, 10);
    b = text::left(b, text::findLast(b, QString(ctl::ETX)) - 1);
    b = text::remove(b, QString(ctl::NUL));
    const qint32 n = text::toInt32(text::number(text::left(b, 2)));
    return {text::substring(b, 16, 2) + text::substring(b, 3, n)};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    logValue(r.ctx, "zu after buff=[", d.text);
    return Verdict::id(d.text);
}

Decoded universityMobileDecode(const DecodeInput &in)
{
    const QString &b = in.read.text;
    return {b, generic::upperHead(b, 2) == u"JJ" ? InputType::MobileQr : InputType::Card};
}

} // namespace

const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};
const ReaderRule universityMobile{generic::describeMobile, universityMobileDecode, generic::identifyMobile};

} // namespace zu
