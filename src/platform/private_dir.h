#pragma once

#include <QString>

class QFile;

// A folder where only this user can create, rename or remove entries: $XDG_RUNTIME_DIR when
// it is the user's own and private, else a folder of the user's own in the temp folder, else
// one in the user's home, created private as needed. Empty when none can be had. Names in
// it cannot be taken or forged by another local user.
QString privateRuntimeDir();

// True when only the user (or the superuser) can create entries in `dir`: the user owns it
// and neither group nor others may write, or others may write but the sticky bit keeps
// them from another user's entries and `entry` (when given) is the user's own.
bool dirSafeForEntry(const QString &dir, const QString &entry = {});

enum class OwnFile {
    Failed,       // could not be opened or created, or is no regular file of the user's own
    UnsafeFolder, // other users can write the folder: they could plant the file or a link
    Opened,       // an existing file of the user's own
    Created,      // a new file, readable and writable by the user only
};

// Opens the entry `name` of `dir` to append to it, in a folder only the user (or the
// superuser) can write (dirSafeForEntry without an entry) and never through a symbolic
// link: a new file is created exclusively, readable by the user only; an existing one must
// be a regular file of the user's own.
OwnFile openOwnFileToAppend(QFile &file, const QString &dir, const QString &name);
