// zu and zu대학 (zuvo is another site). zu's RF reader sends a 9-byte header, a two-digit
// length n, the number (n characters) and more fields: the ID is the two characters at 16-17
// after the header, then the number; the read is cut at its last ETX. At zu대학 a mobile read
// starting with "JJ" (either case) is a QR code, any other a card, both for its normalization.
// zu대학's normalization looks every read up in the user web service (URL1).
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "web/cls_haksa_bt.h"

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

// Every read is looked up by the user web service, the QR by its ID part and the whole code.
QString universityNormalize(Normalization &n)
{
    const Settings &s = n.ctx.settings;
    const QString tmp = n.is(InputType::MobileQr) ? text::trim(text::remove(n.input, ctl::CR)) : n.input;
    const QString first = n.is(InputType::MobileQr) ? text::trim(text::substring(tmp, 3, 15)) : text::trim(tmp);
    const QString d1 = u'?' + s.MOBILE_PARM1 + u'=' + first;
    const QString d2 = u'&' + s.MOBILE_PARM2 + u'=' + text::trim(tmp);
    n.input = n.web().GetWebUser({n.site, AnswerElements::Pid}, s.URL1, d1, d2, QString()).userId;
    return n.input;
}

} // namespace zu
