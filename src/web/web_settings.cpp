/*
 * Reads the platform web settings from the context's local values; a missing or out-of-range value
 * falls back to its default.
 */
#include "web/web_settings.h"

QString qrAuthServer(const Context &ctx)
{
    QString server = ctx.localValue(QStringLiteral("QR_AUTH_URL"), QString::fromLatin1(kDefaultQrAuthUrl));
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    // "host:port" alone is taken as a plain HTTP server, as the service is.
    if (!server.contains(QLatin1String("://")))
        server.prepend(QLatin1String("http://"));
    return server;
}

qint64 webTimeoutMs(const Context &ctx)
{
    bool ok = false;
    const int sec = ctx.localValue(QStringLiteral("WEB_TIMEOUT_SEC")).toInt(&ok);
    // "abc", "0" or "-5" give 30000 ms; "10" gives 10000.
    return qint64(ok && sec > 0 ? sec : kDefaultWebTimeoutSec) * 1000;
}

qint64 webMaxAnswerBytes(const Context &ctx)
{
    bool ok = false;
    const int kb = ctx.localValue(QStringLiteral("WEB_MAX_ANSWER_KB")).toInt(&ok);
    // "2048" gives 2097152 bytes. "1048577" is above the cap and gives the default of 1048576
    // bytes.
    return qint64(ok && kb > 0 && kb <= kMaxWebMaxAnswerKb ? kb : kDefaultWebMaxAnswerKb) * 1024;
}

QString webClientAddress(const Context &ctx)
{
    return ctx.localValue(QStringLiteral("WEB_CLIENT_IP"));
}

QString webClientAddressWonkwang(const Context &ctx)
{
    return ctx.localValue(QStringLiteral("WEB_CLIENT_IP_WONKWANG"));
}
