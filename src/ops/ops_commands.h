#pragma once

#include <optional>

// The command-line forms for a site's IT staff that run without the tray: `--check` (the
// self-check) and `--status` (asks the running instance), each with an optional `--json`. The exit status when the command line asked
// for one of them, nothing otherwise (the program starts as usual).
std::optional<int> runOpsCommand(int argc, char *argv[]);
