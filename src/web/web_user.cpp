/*
 * Runs the mobile ID web check. GetWebUser and GetWebUserIdo build the lookup URL in different
 * ways and both pass it to webUserLookup, which fetches and decodes the answer. For a 200 answer
 * it then parses the XML, fills the members through SetReturnDataIdo and judges Hak_IsOk. Each
 * phase runs under runGuarded with an error line that names the routine and quotes the answer
 * text. The result pairs Hak_ALT_PID with a message that stays empty on success.
 */
#include "core/runtime_error.h"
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

// The error line of a lookup: the answer text so far between "mxmldata=" and "]".
ErrorLine lookupErrorLine(bool ido, const QString &site, const QString &text)
{
    const QString name = ido ? QStringLiteral(" :GetWebUserIdo[mxmldata=") : QStringLiteral(" :GetWebUser[mxmldata=");
    return {site + name + answerExcerpt(text) + QStringLiteral("] ERR_MSG=["), QStringLiteral("]")};
}

} // namespace

WebCheck clsHAKSA_BT::GetWebUser(const UserService &service, const QString &tmpUrl, const QString &tmpData,
                                 const QString &tmpType, const QString &tmpCode)
{
    // tmpData is always encoded as parameter text; tmpType and tmpCode are appended only when they
    // are not blank.
    const QString url = tmpUrl + urlParameterText(tmpData) + optionalPart(tmpType) + optionalPart(tmpCode);
    return webUserLookup(false, service, url, tmpData);
}

WebCheck clsHAKSA_BT::GetWebUserIdo(const UserService &service, const QString &tmpUrl, const QString &tmpData,
                                    const QString &tmpType, const QString &tmpCode)
{
    const QString data = urlParameterText(tmpData);
    // Every "#USER_ID#" is replaced by the encoded data; a URL without one gets the data appended.
    QString url = tmpUrl.contains(QLatin1String("#USER_ID#"))
        ? QString(tmpUrl).replace(QLatin1String("#USER_ID#"), data)
        : tmpUrl + data;
    if (!text::trim(tmpType).isEmpty()) {
        const QString parm = text::trim(m_ctx.settings.MOBILE_PARM1);
        // With MOBILE_PARM1 blank the encoded type is appended bare; with "t" it goes out as "&t="
        // followed by the encoded type.
        url += parm.isEmpty() ? urlValue(tmpType) : QLatin1Char('&') + parm + QLatin1Char('=') + urlValue(tmpType);
    }
    url += optionalPart(tmpCode);
    return webUserLookup(true, service, url, tmpData);
}

WebCheck clsHAKSA_BT::webUserLookup(bool ido, const UserService &service, const QString &url, const QString &tmpData)
{
    const QString site = text::trim(service.site);
    QString text, raw, message;
    bool answered = false;
    // The second guarded step runs only when the first succeeded and decoded a 200 answer. Its
    // error line is built after decoding, so it quotes the answer, while the first is built while
    // text is still empty. A missing answer or another status leaves ran true and returns what was
    // set.
    const bool ran = runGuarded(m_ctx, lookupErrorLine(ido, site, text), [&] {
        if (ido)
            trace(m_ctx, site + QStringLiteral(" :GetWebUserIdo[URL=") + url + QLatin1Char(']'));
        const std::optional<WebAnswer> answer = lookup(url);
        // An empty lookup result ends the step without a message and leaves Hak_ALT_PID as it was.
        if (!answer)
            return;
        status = QString::number(answer->status);
        if (!ido)
            trace(m_ctx, site + QStringLiteral(" :GetWebUser[URL=") + url + QLatin1Char(']'));
        if (answer->status != 200) {
            Hak_ALT_PID = QStringLiteral("Mobile Service Err");
            message = QStringLiteral("모바일 Server 응답 오류");
            return;
        }
        m_xml = QDomDocument();
        raw = decodeAnswerBody(answer->body, m_ctx.codec, text);
        answered = true;
    }) && (!answered || runGuarded(m_ctx, lookupErrorLine(ido, site, text), [&] {
                   message = readWebUser(ido, service, text, raw, tmpData);
               }));
    if (!ran) {
        Hak_ALT_PID = QStringLiteral("Mobile UnHandled Err");
        message = m_ctx.LastErrorText;
    }
    return {Hak_ALT_PID, message};
}

QString clsHAKSA_BT::readWebUser(bool ido, const UserService &service, QString text, const QString &raw,
                                 const QString &tmpData)
{
    if (service.textBeforeXml)
        text = text::substring(text, text::find(text, QStringLiteral("<?xml")));
    if (!loadXML(m_xml, text)) {
        Hak_ALT_PID = QStringLiteral("Mobile Err");
        // The message quotes raw, the ANSI decoding, rather than the text that failed to parse.
        return QStringLiteral("모바일 XML 구조 오류 XML=[") + answerExcerpt(raw) + QLatin1Char(']');
    }
    SetReturnDataIdo(m_xml.childNodes(), service.elements);
    return concludeWebUser(ido, text::trim(service.site), tmpData);
}

QString clsHAKSA_BT::concludeWebUser(bool ido, const QString &site, const QString &tmpData)
{
    if (!Hak_IsOk) {
        Hak_ALT_PID = QStringLiteral("Mobile Deny");
        // An ido refusal reports Hak_ReturnCode, any other reports Hak_ReturnMsg; an empty one
        // falls back to "Mobile Check Err".
        const QString refusal = ido ? Hak_ReturnCode : Hak_ReturnMsg;
        const QString message = refusal.isEmpty() ? QStringLiteral("Mobile Check Err") : refusal;
        if (ido)
            trace(m_ctx, site + QStringLiteral(" :GetWebUser[Msg=") + message + QLatin1Char(']'));
        return message;
    }
    if (!ido)
        Hak_ALT_PID = tmpData.mid(tmpData.indexOf(QLatin1Char('=')) + 1);
    return {};
}
