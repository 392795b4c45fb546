#pragma once

#include <QString>

// The program that has the serial device `path` open, as "NAME (process N)"; empty when none
// this user may see does. The self-check asks it before opening a port: the superuser's open
// is not refused for a port another program holds.
QString serialPortHolder(const QString &path);
