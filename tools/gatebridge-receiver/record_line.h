#pragma once

#include "core/ansi_codec.h"
#include "platform/copy_data.h"

#include <functional>

// Prints "dwData=N cbData=N text=TEXT" and a line end on standard output at once, TEXT being
// the record's ANSI bytes up to the first zero byte, as UTF-8.
void printRecord(const CopyDataRecord &record, const AnsiCodec &codec);

// Receives the copy-data records sent to the window titled `title` and hands each to
// `onRecord` once it has arrived whole; runs until the program is told to end. `socketDir`
// is the Linux folder of the copy-data sockets (unused on Windows). The exit status.
int receiveCopyData(const QString &title, const QString &socketDir,
                    const std::function<void(const CopyDataRecord &)> &onRecord);
