#include "identify/web_rules.h"

#include "core/text_ops.h"
#include "identify/text_rules.h"
#include "identify/time_check.h"
#include "startup/context.h"
#include "web/mod_web.h"

namespace {

const QString kStx(QChar(2)), kEtx(QChar(3)), kLf(QChar(10)), kCr(QChar(13));

QString withoutFraming(const QString &input)
{
    return text::remove(input, {kStx, kEtx, kCr, kLf});
}

} // namespace

namespace rules {

// Every read is looked up by the user web service, the QR by its ID part and the whole code.
QString zuUniversity(Normalization &n)
{
    const Settings &s = n.ctx.settings;
    const QString tmp = n.is(InputType::MobileQr) ? text::trim(text::remove(n.input, kCr)) : n.input;
    const QString first = n.is(InputType::MobileQr) ? text::trim(text::substring(tmp, 3, 15)) : text::trim(tmp);
    const QString d1 = u'?' + s.MOBILE_PARM1 + u'=' + first;
    const QString d2 = u'&' + s.MOBILE_PARM2 + u'=' + text::trim(tmp);
    n.input = n.web().GetWebUser({n.site, AnswerElements::Pid}, s.URL1, d1, d2, QString()).userId;
    return n.input;
}

QString dovu(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return n.input;
    QString reply;
    n.input = IDO_QR_WEB(n.ctx, n.input, reply, QrAuthorization::Offered);
    return n.input;
}

QString dado(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return dadoCard(n);
    const Settings &s = n.ctx.settings;
    const QString data = u'?' + s.MOBILE_PARM1 + u'=' + text::trim(n.input);
    n.input = n.web().GetWebUserIdo({n.site, AnswerElements::Pid}, s.URL1, data, QString(), QString()).userId;
    return n.input;
}

QString davi(Normalization &n)
{
    if (n.is(InputType::Card))
        return withoutFraming(n.input);
    if (!n.is(InputType::MobileId))
        return n.input;
    const UserService service{n.site, AnswerElements::LoginCheck};
    return n.web().GetWebUserIdo(service, n.ctx.settings.URL1, withoutFraming(n.input), QString(), QString()).userId;
}

// The mobile ID goes to the service with the PC's time of the read; the service's answer
// begins with text before its XML declaration.
QString zaza(Normalization &n)
{
    if (n.is(InputType::Card))
        return withoutFraming(n.input);
    if (!n.is(InputType::MobileId))
        return n.input;
    const UserService service{n.site, AnswerElements::UserId, true};
    const QString now = stampOf(n.ctx.clock->now());
    return n.web().GetWebUserIdo(service, n.ctx.settings.URL1, withoutFraming(n.input), now, QString()).userId;
}

} // namespace rules
