#pragma once

#include "core/runtime_error.h"

// The run-time errors the web layer raises besides those of core. Their codes are those the
// network layer of the platform uses for the same failures, so log lines read alike.
namespace webError {

// A lookup whose answer did not come within its limit (4: the network layer's timeout code).
inline RuntimeError timeout(qint64 seconds)
{
    return {4, QStringLiteral("Server Timeout %1 sec.").arg(seconds)};
}

// The server closed the connection before an answer began.
inline RuntimeError closed()
{
    return {2, QStringLiteral("Connection closed")};
}

// The server closed the connection before the answer it announced was complete.
inline RuntimeError cutOff()
{
    return {2, QStringLiteral("Connection closed before the answer was complete")};
}

// What came back is no HTTP answer.
inline RuntimeError malformed()
{
    return {399, QStringLiteral("Malformed answer from the server")};
}

// An answer body larger than WEB_MAX_ANSWER_KB; reading stopped there.
inline RuntimeError tooLarge(qint64 kilobytes)
{
    return {299, QStringLiteral("Answer larger than %1 KB").arg(kilobytes)};
}

inline RuntimeError unknownProtocol(const QString &scheme)
{
    return {301, QStringLiteral("Protocol \"%1\" is unknown").arg(scheme)};
}

inline RuntimeError tooManyRedirects()
{
    return {9, QStringLiteral("Too many redirects")};
}

// A redirect from https to plain http, which would send the request unprotected.
inline RuntimeError insecureRedirect()
{
    return {10, QStringLiteral("Insecure redirect")};
}

} // namespace webError
