#pragma once

#include "platform/copy_data.h"

#include <QString>

// The Linux stand-in for a window that receives copy-data: a local socket listening at
// copyDataSocketPath(dir, title). A sender connects and writes one frame, little-endian:
// dwData (4 bytes), cbData (4), wParam (8), then cbData bytes; the receiver answers one
// byte once it has handled the record.
namespace copydata {

constexpr int kHeaderSize = 16;
constexpr char kHandled = 1;

// The user's private runtime folder (see privateRuntimeDir).
QString defaultSocketDir();
// "gatebridge-copydata-" + the title percent-encoded (UTF-8), or its SHA-1 when the
// path would be too long for a socket.
QString socketPath(const QString &dir, const QString &title);

QByteArray encodeFrame(quint64 wParam, const CopyDataRecord &record);
// Reads the header of a frame; false when `header` is short.
bool decodeHeader(const QByteArray &header, CopyDataRecord &record, quint64 &wParam);

} // namespace copydata
