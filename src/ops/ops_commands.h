#pragma once

#include <optional>

// The command-line forms for a site's IT staff that run without the tray: `--check [--json]`
// (the self-check) and `--status [--json | --format openmetrics]` (asks the running
// instance). The exit status when the command line asked for one of them, nothing otherwise
// (the program starts as usual).
std::optional<int> runOpsCommand(int argc, char *argv[]);
