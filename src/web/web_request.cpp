#include "web/web_request.h"

#include "core/runtime_error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

// Between two looks at the request, the thread's other events run for this long at most.
constexpr int kPollMs = 20;

// Only web addresses: the network layer would also read files and other schemes.
QUrl webUrl(const QString &url)
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw RuntimeError(int(QNetworkReply::ProtocolUnknownError), QStringLiteral("Protocol \"%1\" is unknown").arg(scheme));
    return parsed;
}

QNetworkReply *startRequest(QNetworkAccessManager &manager, HttpMethod method, const QString &url)
{
    QNetworkRequest request{webUrl(url)};
    if (method == HttpMethod::Get)
        return manager.get(request);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return manager.post(request, QByteArray());
}

WebAnswer answerOf(QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw RuntimeError(int(reply.error()), reply.errorString());
    return {WebAnswer::End::Completed, status.toInt(), reply.readAll()};
}

} // namespace

WebAnswer sendWebRequest(Context &ctx, HttpMethod method, const QString &url, const WebWait &wait)
{
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(startRequest(manager, method, url));
    const qint64 sent = ctx.clock->monotonicMs();

    QEventLoop loop;
    QTimer poll;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(kPollMs);
    while (!reply->isFinished()) {
        if (wait.cancel && *wait.cancel) {
            reply->abort();
            return {WebAnswer::End::Cancelled, 0, {}};
        }
        if (ctx.clock->monotonicMs() - sent >= wait.limitMs) {
            reply->abort();
            return {WebAnswer::End::TimedOut, 0, {}};
        }
        loop.exec();
    }
    return answerOf(*reply);
}
