#pragma once

#include "startup/context.h"

#include <QStringList>

// The messages of today's log file of `ctx`, without the time stamp of each line.
QStringList logMessages(const Context &ctx);
