#include "core/runtime_error.h"
#include "core/site_match.h"
#include "core/text_ops.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"
#include "web/answer_excerpt.h"
#include "web/cls_haksa_bt.h"
#include "web/response_decoding.h"
#include "web/url_value.h"
#include "web/xml_nodes.h"

namespace {

// An optional part of a lookup URL: appended (encoded) only when not blank.
QString optionalPart(const QString &text)
{
    return text::trim(text).isEmpty() ? QString() : urlParameterText(text);
}

// Sites whose services put text before the XML declaration.
bool answersWithPreamble(const QString &site)
{
    static const SiteMatch kPreambleSites{{QStringLiteral("zaza"), QStringLiteral("rudo")}};
    return kPreambleSites.matches(site);
}

// The error line of a lookup: the answer text so far between "mxmldata=" and "]".
ErrorLine lookupErrorLine(bool ido, const QString &site, const QString &text)
{
    const QString name = ido ? QStringLiteral(" :GetWebUserIdo[mxmldata=") : QStringLiteral(" :GetWebUser[mxmldata=");
    return {site + name + answerExcerpt(text) + QStringLiteral("] ERR_MSG=["), QStringLiteral("]")};
}

} // namespace

void clsHAKSA_BT::GetWebUser(const QString &tmpUrl, const QString &tmpData, const QString &tmpType,
                             const QString &tmpCode)
{
    const QString url = tmpUrl + urlParameterText(tmpData) + optionalPart(tmpType) + optionalPart(tmpCode);
    webUserLookup(false, url, tmpData);
}

void clsHAKSA_BT::GetWebUserIdo(const QString &tmpUrl, const QString &tmpData, const QString &tmpType,
                                const QString &tmpCode)
{
    const QString data = urlParameterText(tmpData);
    QString url = tmpUrl.contains(QLatin1String("#USER_ID#"))
        ? QString(tmpUrl).replace(QLatin1String("#USER_ID#"), data)
        : tmpUrl + data;
    if (!text::trim(tmpType).isEmpty()) {
        const QString parm = text::trim(m_ctx.settings.MOBILE_PARM1);
        url += parm.isEmpty() ? urlValue(tmpType) : QLatin1Char('&') + parm + QLatin1Char('=') + urlValue(tmpType);
    }
    url += optionalPart(tmpCode);
    webUserLookup(true, url, tmpData);
}

void clsHAKSA_BT::webUserLookup(bool ido, const QString &url, const QString &tmpData)
{
    const QString site = text::trim(m_ctx.settings.LIB_NAME);
    QString text, raw;
    bool answered = false;
    const bool ran = runGuarded(m_ctx, lookupErrorLine(ido, site, text), [&] {
        if (ido)
            trace(m_ctx, site + QStringLiteral(" :GetWebUserIdo[URL=") + url + QLatin1Char(']'));
        const std::optional<WebAnswer> answer = lookup(url);
        if (!answer)
            return;
        status = QString::number(answer->status);
        if (!ido)
            trace(m_ctx, site + QStringLiteral(" :GetWebUser[URL=") + url + QLatin1Char(']'));
        if (answer->status != 200) {
            Hak_ALT_PID = QStringLiteral("Mobile Service Err");
            m_ctx.WebCheckMsg = QStringLiteral("모바일 Server 응답 오류");
            return;
        }
        m_xml = QDomDocument();
        raw = decodeAnswerBody(answer->body, m_ctx.codec, text);
        answered = true;
    }) && (!answered || runGuarded(m_ctx, lookupErrorLine(ido, site, text), [&] { readWebUser(ido, text, raw, tmpData); }));
    if (ran)
        return;
    Hak_ALT_PID = QStringLiteral("Mobile UnHandled Err");
    m_ctx.WebCheckMsg = m_ctx.LastErrorText;
}

void clsHAKSA_BT::readWebUser(bool ido, QString text, const QString &raw, const QString &tmpData)
{
    if (ido && answersWithPreamble(text::trim(m_ctx.settings.LIB_NAME)))
        text = text::substring(text, text::find(text, QStringLiteral("<?xml")));
    if (!loadXML(m_xml, text)) {
        Hak_ALT_PID = QStringLiteral("Mobile Err");
        m_ctx.WebCheckMsg = QStringLiteral("모바일 XML 구조 오류 XML=[") + answerExcerpt(raw) + QLatin1Char(']');
        return;
    }
    SetReturnDataIdo(m_xml.childNodes());
    concludeWebUser(ido, tmpData);
}

void clsHAKSA_BT::concludeWebUser(bool ido, const QString &tmpData)
{
    if (!Hak_IsOk) {
        Hak_ALT_PID = QStringLiteral("Mobile Deny");
        const QString refusal = ido ? Hak_ReturnCode : Hak_ReturnMsg;
        m_ctx.WebCheckMsg = refusal.isEmpty() ? QStringLiteral("Mobile Check Err") : refusal;
        if (ido)
            trace(m_ctx, text::trim(m_ctx.settings.LIB_NAME) + QStringLiteral(" :GetWebUser[Msg=") +
                             m_ctx.WebCheckMsg + QLatin1Char(']'));
        return;
    }
    m_ctx.WebCheckMsg.clear();
    if (!ido)
        Hak_ALT_PID = tmpData.mid(tmpData.indexOf(QLatin1Char('=')) + 1);
}
