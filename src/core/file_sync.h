#pragma once

#include <QString>

class QFile;

// What a safe file replacement needs from the OS beyond Qt: bytes on the disk before a
// rename, the rename itself on the disk, and the old file's owner for its replacement.

// Pushes the bytes written to `file` (open) to the disk; false when the system reports that
// they did not get there.
bool syncToDisk(QFile &file);

// Pushes the entries of `folder` (a rename into it) to the disk, where folders need that.
void syncFolder(const QString &folder);

// Gives `file` (open) the owner and group of the file at `model`; true when it has them,
// already or now. Only the superuser can give a file to another user.
bool takeOwnerOf(QFile &file, const QString &model);
