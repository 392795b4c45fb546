#pragma once

#include <QByteArray>
#include <QString>

enum class SaveOutcome {
    Saved,
    Failed,       // a write, flush or the rename failed: the file keeps its old bytes
    NoNewFile,    // its folder takes no new file: the file is left as it is
    OwnerNotKept, // a new file could not be given the old one's owner: left as it is
    Stopped,      // the test seam stopped the save as a killed process would stop
};

// A test seam: stops the save once `bytes` of the new text are written (the whole text:
// just before the rename) and leaves everything as a process killed there would.
struct SaveStop {
    qsizetype bytes = -1;
};

// Replaces the bytes of `path` with `after`, never cutting the file: the new text goes into
// a new file beside it ("name.XXXXXX"), which gets the old file's owner, group and mode
// (a new file: owner only), is flushed to the disk and then renamed over the old one. Until
// that rename the old file keeps every byte, whatever fails or kills the process; a
// left-over new file is removed by removeSaveStrays at the next start.
SaveOutcome saveFile(const QString &path, const QByteArray &after, const SaveStop *stop = nullptr);

// Removes the new files an interrupted save of `path` left beside it.
void removeSaveStrays(const QString &path);
