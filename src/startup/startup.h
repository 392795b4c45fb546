#pragma once

#include <QString>

struct Context;

// Start-up up to the point where the main window is created: logging from the command
// line, then the 36 keys loaded and written back. Runs after the single-instance check.
void loadStartup(Context &ctx, const QString &commandLine);

// Loads every key of section KESSARO, writes each back as read and stores it trimmed;
// one log line per key that cannot be written.
void loadSettings(Context &ctx);
// The same values as loadSettings, the file left as it is.
void readSettings(Context &ctx);

// Writes one line about a start that does not go the usual way (refused, or unguarded) to the
// targets the command line asks for, before start-up proper has set up logging; the
// configuration file is not touched.
void logEarly(Context &ctx, const QString &commandLine, const QString &line);
