#pragma once

#include <QString>
#include <functional>

struct Context;

// The error handling of a routine a person started (a click, the window's load): runs `body`;
// whatever it throws ends it, goes to the log as "<where>: Error Code : n, Description : ..."
// (never as a second box) and is shown in an error box naming `where`. True when the body
// ran through.
bool runShowingErrors(Context &ctx, const QString &where, const std::function<void()> &body);
