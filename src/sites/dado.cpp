// dado: a mobile read, without framing and line ends, starting with "_KW" (either case)
// is a QR code for its normalization; any other is handed on as it is.
// Its normalization looks a QR up in the web service (URL1, MOBILE_PARM1); cards are cut at ETX.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "web/cls_haksa_bt.h"

namespace dado {

namespace {

Decoded mobileDecode(const DecodeInput &in)
{
    const QString b = generic::withoutFraming(in.read.text);
    return {b, generic::upperHead(b, 3) == u"_KW" ? InputType::MobileQr : InputType::None};
}

} // namespace

const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};

namespace {

// Cards: the number up to the ETX, framing and NUL dropped; an RF number after 2 characters.
QString dadoCard(Normalization &n)
{
    const qsizetype etx = text::find(n.input, ctl::ETX);
    QString tmp = text::trim(text::remove(text::left(n.input, etx), {ctl::STX, ctl::ETX, ctl::NUL}));
    if (n.is(InputType::RfCard))
        tmp = text::substring(tmp, 3);
    n.input = tmp;
    return n.input;
}

} // namespace

QString normalize(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return dadoCard(n);
    const Settings &s = n.ctx.settings;
    const QString data = u'?' + s.MOBILE_PARM1 + u'=' + text::trim(n.input);
    n.input = n.web().GetWebUserIdo({n.site, AnswerElements::Pid}, s.URL1, data, QString(), QString()).userId;
    return n.input;
}

} // namespace dado
