#pragma once

#include "core/runtime_error.h"

// The run-time errors the web layer raises besides those of core.
namespace webError {

// A lookup whose answer did not come within its limit (4: the network layer's timeout code).
inline RuntimeError timeout(qint64 seconds)
{
    return {4, QStringLiteral("Server Timeout %1 sec.").arg(seconds)};
}

} // namespace webError
