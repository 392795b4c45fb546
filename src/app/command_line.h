#pragma once

#include <QStringList>
#include <optional>

// The arguments of the command line as given, without the program's name.
QStringList givenArguments(int argc, char *argv[]);

// `--help` (or `-h`) and `--version` anywhere on the command line: the text on standard output
// and exit status 0, before anything is read, written or started. Nothing otherwise.
std::optional<int> answerInfoRequest(int argc, char *argv[]);

// An argument beginning with "--" that no command form took (a mistyped `--chek`): the
// usage on standard error and exit status 2, nothing started or written. Nothing otherwise:
// every other argument is the logging mode and test flag of the tray program.
std::optional<int> rejectUnknownOption(const QStringList &arguments);
