#pragma once

#include "startup/context.h"
#include "web/web_settings.h"

#include <QByteArray>
#include <QString>

// How long one request may take, what else ends its wait, and how large its answer may be.
struct WebWait {
    qint64 limitMs;                // elapsed monotonic time from the send
    const bool *cancel = nullptr;  // the wait ends once this becomes true
    qint64 maxAnswerBytes = qint64(kDefaultWebMaxAnswerKb) * 1024; // a larger body is a failure
};

enum class HttpMethod { Get, Post };

struct WebAnswer {
    enum class End { Completed, TimedOut, Cancelled };
    End end = End::Completed;
    int status = 0;   // the HTTP status code, when completed
    QByteArray body;  // the answer body, when completed
};

// The one request pattern of every web check: sends `method` with an empty body to `url` and
// waits in a nested event loop, so timers, serial events and other requests of the thread run
// meanwhile. The wait polls (on ctx.clock's monotonic time) for completion, the limit and the
// cancel flag; a request that is not complete when the wait ends is dropped with its
// connection.
// Each request goes out exactly once: it is never sent again, whatever the server does. A
// redirect (301, 302, 303, 307, 308 with a Location) is followed as a new request, up to 10
// of them, never from https to http; 303, and 301 or 302 after a POST, continue as GET.
// An answer with any HTTP status completes once it is whole. Every other end throws
// RuntimeError (web_errors.h): not an http or https address, no connection, the connection
// closed or reset before the answer was whole (even after its status line), an answer that
// is not HTTP or whose body is larger than wait.maxAnswerBytes.
WebAnswer sendWebRequest(Context &ctx, HttpMethod method, const QString &url, const WebWait &wait);
