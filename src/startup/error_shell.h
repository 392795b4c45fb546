#pragma once

#include <QString>
#include <functional>

struct Context;

// What a routine's error handler records besides its log line.
enum class ErrorRecord { LastErrorText, LineOnly };

// The error line of a routine: prefix + description + suffix. Most routines write
// "Name: " + description; a few wrap it ("CheckBlockCode UnHandled Err Msg=[" ... "]").
struct ErrorLine {
    ErrorLine(const QString &where) : prefix(where + QStringLiteral(": ")) {}
    ErrorLine(const char16_t *where) : ErrorLine(QString::fromUtf16(where)) {}
    ErrorLine(QString before, QString after) : prefix(std::move(before)), suffix(std::move(after)) {}
    QString prefix, suffix;
};

// The one error handler every routine with its own shares: runs `body`; whatever it throws
// ends it, and then the description goes to ctx.LastErrorText (unless `record` is LineOnly),
// the error line goes to the log, and the call returns false. The routine returns what it
// had set so far. Nothing a body throws gets past this, so no exception reaches the event
// loop. `failure`, when given, receives the description of what ended the body.
bool runGuarded(Context &ctx, const ErrorLine &line, const std::function<void()> &body,
                ErrorRecord record = ErrorRecord::LastErrorText, QString *failure = nullptr);
