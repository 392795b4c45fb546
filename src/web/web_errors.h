#pragma once

#include "core/runtime_error.h"

// The run-time errors the web layer raises besides those of core.
namespace webError {

// An index past the end of an array, as a UTF-8 sequence cut off by the end of a body.
inline RuntimeError subscriptOutOfRange() { return {9, QStringLiteral("Subscript out of range")}; }

// A value read from an element the answer does not have.
inline RuntimeError objectNotSet() { return {91, QStringLiteral("Object variable or With block variable not set")}; }

// A lookup whose answer did not come within its limit (4: the network layer's timeout code).
inline RuntimeError timeout(qint64 seconds)
{
    return {4, QStringLiteral("Server Timeout %1 sec.").arg(seconds)};
}

// A walk of answer elements nested deeper than any service answers.
inline RuntimeError outOfStackSpace() { return {28, QStringLiteral("Out of stack space")}; }

} // namespace webError
