#pragma once

#include <QString>
#include <functional>

struct Context;

// What a routine's error handler records besides its log line.
enum class ErrorRecord { LastErrorText, LineOnly };

// The one error handler every routine with its own shares: runs `body`; whatever it throws
// ends it, and then the description goes to ctx.LastErrorText (unless `record` is LineOnly),
// the line `where` + ": " + description goes to the log, and the call returns false. The
// routine returns what it had set so far. Nothing a body throws gets past this, so no
// exception reaches the event loop.
bool runGuarded(Context &ctx, const QString &where, const std::function<void()> &body,
                ErrorRecord record = ErrorRecord::LastErrorText);
