#pragma once

#include "startup/context.h"
#include "web/http_answer.h"
#include "web/web_request.h"

#include <QUrl>

// One request on a connection of its own: connects to the address of `url` (http or https),
// writes the request exactly once and reads its answer into `answer`, letting the thread's
// other events run meanwhile. Nothing is ever sent again on this or another connection,
// whatever the server does: a server that may count or consume what it is sent sees one
// request. The wait ends as `wait` says, counted from `sentMs` on ctx.clock; a failure of
// the connection, a cut-off or malformed answer and one larger than `answer` allows throw
// RuntimeError (web_errors.h).
WebAnswer::End exchangeOnce(Context &ctx, const QUrl &url, HttpMethod method, const WebWait &wait, qint64 sentMs,
                            HttpAnswer &answer);
