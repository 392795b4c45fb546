#pragma once

#include <QString>

// A folder where only this user can create, rename or remove entries: $XDG_RUNTIME_DIR when
// it is the user's own and private, else a folder of the user's own in the temp folder, else
// one in the user's home, created private as needed. Empty when none can be had. Names in
// it cannot be taken or forged by another local user.
QString privateRuntimeDir();

// True when only the user (or the superuser) can create entries in `dir`: the user owns it
// and neither group nor others may write, or others may write but the sticky bit keeps
// them from another user's entries and `entry` (when given) is the user's own.
bool dirSafeForEntry(const QString &dir, const QString &entry = {});
