#pragma once

#include <QString>

// What stands in the way of handing IDs to the gate application, for the self-check; empty
// when nothing does. Neither types a key nor sends a record.

// Keystrokes: on Linux the X display in DISPLAY with the XTest extension.
QString keystrokeTargetProblem();
// Where keystrokes go when nothing stands in the way, in this system's words.
QString keystrokeTargetName();
// Copy-data: the gate application's window `title` (on Linux its socket in `socketDir`,
// empty for the default folder), present and this user's.
QString copyDataTargetProblem(const QString &socketDir, const QString &title);
