#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// `--help` and `--version` anywhere among a tool's arguments: its usage, or its name and the
// project's version, on standard output, and exit status 0 before the tool does anything.
// Nothing for any other command line.
std::optional<int> answerToolInfo(const QStringList &arguments, const char *tool, const QString &usage);
