#pragma once

#include "startup/context.h"

#include <QByteArray>
#include <QString>

// How long one request may take and what else ends its wait.
struct WebWait {
    qint64 limitMs;                // elapsed monotonic time from the send
    const bool *cancel = nullptr;  // the wait ends once this becomes true
};

enum class HttpMethod { Get, Post };

struct WebAnswer {
    enum class End { Completed, TimedOut, Cancelled };
    End end = End::Completed;
    int status = 0;   // the HTTP status code, when completed
    QByteArray body;  // the answer body, when completed
};

// The one request pattern of every web check: sends `method` with an empty body to `url` and waits in a nested event loop, so timers, serial events and other
// requests of the thread run meanwhile. The wait polls (on ctx.clock's monotonic time) for
// completion, the limit and the cancel flag; a request that is not complete when the wait
// ends is aborted. An answer with any HTTP status completes; a failure without one (not an
// http or https address, no connection, connection reset ...) throws RuntimeError with the
// network error's code and text.
WebAnswer sendWebRequest(Context &ctx, HttpMethod method, const QString &url, const WebWait &wait);
