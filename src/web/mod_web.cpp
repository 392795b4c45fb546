/*
 * Authorizes a QR code at the site's web service. IDO_QR_WEB checks that the site offers
 * authorization and runs the rest guarded. authorize builds the URL from the configured server,
 * POSTs it with a 20-second limit and checks the status. readAuthorization parses the XML answer
 * for the result code, the message and the user code. Each refusal goes through refuse, which
 * writes the same reason to ctx.LastErrorText and the reply text and yields an empty user.
 */
#include "web/mod_web.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"
#include "web/answer_excerpt.h"
#include "web/response_decoding.h"
#include "web/url_value.h"
#include "web/web_request.h"
#include "web/web_settings.h"
#include "web/xml_nodes.h"

namespace {

QString qrAuthUrl(const Context &ctx, const QString &qrCode)
{
    QString url = qrAuthServer(ctx) + QLatin1String(kQrAuthPath);
    return url.replace(QLatin1String("#CODE_DATA#"), urlValue(qrCode));
}

// Ends an authorization that did not succeed: `why` becomes LastErrorText and the reply.
QString refuse(Context &ctx, QString &replyText, const QString &why)
{
    ctx.LastErrorText = why;
    replyText = why;
    return {};
}

// The user code of a status-200 answer; the reply text says why when there is none.
QString readAuthorization(Context &ctx, const QByteArray &body, QString &replyText)
{
    QString text;
    decodeAnswerBody(body, ctx.codec, text);
    trace(ctx, QStringLiteral("IDO_QR_WEB: XML=") + answerExcerpt(text));
    // Services send "&" unescaped inside their messages; the full-width sign keeps them parseable.
    text.replace(QLatin1Char('&'), QChar(0xFF06));
    QDomDocument doc;
    if (!loadXML(doc, text)) {
        refuse(ctx, replyText, QStringLiteral("XML parsing Error !!!"));
        WriteLog(ctx, QStringLiteral("IDO_QR_WEB: ") + ctx.LastErrorText + QStringLiteral(" [") + answerExcerpt(text) + QLatin1Char(']'));
        return {};
    }
    const QString code = selectSingleNodeText(doc, QStringLiteral("root/item/result_code"));
    const QString message = selectSingleNodeText(doc, QStringLiteral("root/item/result_msg"));
    // Any result code other than "0" refuses, with the service's message as the reason.
    if (code.toUpper() != QLatin1String("0"))
        return refuse(ctx, replyText, message);
    const QString user = selectSingleNodeText(doc, QStringLiteral("root/item/user_code"));
    // Success clears both the error text and the reply text.
    ctx.LastErrorText = replyText = QString();
    return user;
}

QString authorize(Context &ctx, const QString &qrCode, QString &replyText)
{
    const QString url = qrAuthUrl(ctx, qrCode);
    trace(ctx, QStringLiteral("IDO_QR_WEB: ") + url);
    const WebAnswer answer = sendWebRequest(ctx, HttpMethod::Post, url, {kQrAuthLimitMs, nullptr, webMaxAnswerBytes(ctx)});
    // No cancel flag is passed, so any end other than Completed is a timeout.
    if (answer.end != WebAnswer::End::Completed) {
        trace(ctx, QStringLiteral("IDO_QR_WEB: TimeOut 20 sec"));
        return refuse(ctx, replyText, QStringLiteral("Server Timeout 20 sec."));
    }
    const QString status = QString::number(answer.status);
    if (status != QLatin1String("200"))
        return refuse(ctx, replyText, QStringLiteral("Server abnormal response !!!-") + status);
    return readAuthorization(ctx, answer.body, replyText);
}

} // namespace

QString IDO_QR_WEB(Context &ctx, const QString &qrCode, QString &replyText, QrAuthorization authorization)
{
    if (authorization != QrAuthorization::Offered) {
        replyText = QStringLiteral("정의되지 않은 기관");
        return {};
    }
    QString user;
    const bool ran = runGuarded(ctx, u"IDO_QR_WEB", [&] {
        try {
            user = authorize(ctx, qrCode, replyText);
        } catch (const RuntimeError &e) {
            // This check's error text carries the error number too.
            throw RuntimeError(e.code(), e.description() + QLatin1Char('(') + QString::number(e.code()) + QLatin1Char(')'));
        }
    });
    if (!ran)
        replyText = ctx.LastErrorText;
    return ran ? user : QString();
}
