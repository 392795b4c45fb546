#pragma once

#include <QByteArray>
#include <QString>

// Replaces the bytes of `path` (now `before`, empty when the file does not exist) with
// `after`, or leaves them exactly as they were and returns false. Every write and flush is
// checked before the new bytes take the file's place, so a full disk never cuts the file.
// An existing file keeps its owner, group and mode; a new one is readable by its owner only.
bool saveFile(const QString &path, const QByteArray &before, const QByteArray &after);
