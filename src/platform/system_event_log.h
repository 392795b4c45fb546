#pragma once

#include "core/event_log.h"

#include <memory>

// The event log of this platform. On Linux the syslog socket at `socketPath` (empty: the
// system's /dev/log); it counts as missing when nothing listens there.
std::unique_ptr<EventLog> makeSystemEventLog(const QString &socketPath = {});
