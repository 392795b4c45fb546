/*
 * Builds the lookup object, sets its default error-log path to LOG/Error.log under ctx.home, and
 * passes both decoders on to the shared response-decoding functions with this context's code page.
 * lookup is the GET the site lookups share: a cancel gives an empty result, an elapsed limit a
 * thrown error.
 */
#include "web/cls_haksa_bt.h"

#include "web/response_decoding.h"
#include "web/web_errors.h"
#include "web/web_settings.h"

#include <QDir>

clsHAKSA_BT::clsHAKSA_BT(Context &ctx) : m_ctx(ctx)
{
    if (NO_FULLPATH.isEmpty())
        NO_FULLPATH = QDir::toNativeSeparators(QDir(ctx.home).filePath(QStringLiteral("LOG/Error.log")));
}

QString clsHAKSA_BT::UTF8_Encode2(const QByteArray &Data) const
{
    return ::UTF8_Encode2(Data);
}

QString clsHAKSA_BT::byte_to_string(const QByteArray &Data) const
{
    return ::byte_to_string(Data, m_ctx.codec);
}

std::optional<WebAnswer> clsHAKSA_BT::lookup(const QString &url)
{
    const qint64 limitMs = webTimeoutMs(m_ctx);
    WebAnswer answer = sendWebRequest(m_ctx, HttpMethod::Get, url, {limitMs, &Cancel, webMaxAnswerBytes(m_ctx)});
    if (answer.end == WebAnswer::End::Cancelled)
        return std::nullopt;
    if (answer.end == WebAnswer::End::TimedOut)
        throw webError::timeout(limitMs / 1000);
    return answer;
}
