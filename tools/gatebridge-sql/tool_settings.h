#pragma once

#include "tool_options.h"

struct Context;

// The settings of one run: the defaults, then the KESSARO keys of the config file (read as
// the service reads them, and never written back), its LOCAL section, then each --set.
// False with `error` set for a missing file or a key that is not a setting.
bool loadToolSettings(Context &ctx, const ToolOptions &options, QString &error);
