#include "web/web_request.h"

#include "web/http_exchange.h"
#include "startup/context.h"
#include "web/web_errors.h"

#include <QUrl>

namespace {

// A site service that redirects more often than this has gone wrong.
constexpr int kMaxRedirects = 10;

// Only web addresses: other schemes would read files or worse.
QUrl webUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw webError::unknownProtocol(scheme);
    if (url.host().isEmpty())
        throw webError::malformed();
    return url;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpMethod methodAfter(int status, HttpMethod method)
{
    if (status == 303 || ((status == 301 || status == 302) && method == HttpMethod::Post))
        return HttpMethod::Get;
    return method;
}

QUrl redirectTarget(const QUrl &from, const QByteArray &location)
{
    const QUrl to = webUrl(from.resolved(QUrl::fromEncoded(location)));
    if (from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"))
        throw webError::insecureRedirect();
    return to;
}

// The live status learns which address gave no answer (the site's own error line that follows
// does not say); without the query, which may carry a read, and without any password.
void noteUnanswered(Context &ctx, const QUrl &target, const QString &why)
{
    if (ctx.onErrorLine)
        ctx.onErrorLine(QStringLiteral("web request: [")
                        + target.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                        + QStringLiteral("] ") + why);
}

WebAnswer exchange(Context &ctx, HttpMethod method, QUrl &target, const WebWait &wait)
{
    const qint64 sent = ctx.clock->monotonicMs();
    for (int redirects = 0;; ++redirects) {
        HttpAnswer answer(wait.maxAnswerBytes);
        const WebAnswer::End end = exchangeOnce(ctx, target, method, wait, sent, answer);
        if (end == WebAnswer::End::TimedOut)
            noteUnanswered(ctx, target, QStringLiteral("no answer within %1 s").arg(wait.limitMs / 1000.0));
        if (end != WebAnswer::End::Completed)
            return {end, 0, {}};
        const QByteArray location = answer.header("Location");
        if (!isRedirect(answer.status()) || location.isEmpty())
            return {end, answer.status(), answer.body()};
        if (redirects == kMaxRedirects)
            throw webError::tooManyRedirects();
        target = redirectTarget(target, location);
        method = methodAfter(answer.status(), method);
    }
}

} // namespace

WebAnswer sendWebRequest(Context &ctx, HttpMethod method, const QString &url, const WebWait &wait)
{
    QUrl target = webUrl(QUrl(url));
    try {
        return exchange(ctx, method, target, wait);
    } catch (const RuntimeError &e) {
        noteUnanswered(ctx, target, e.description());
        throw;
    }
}
