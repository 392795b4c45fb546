#pragma once

#include "core/ansi_codec.h"
#include "platform/copy_data.h"

#include <QString>

// The receiver tool the copy-data tests start, and the record the program sends for a text.
inline const QString kReceiver = QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-receiver/gatebridge-receiver");

inline CopyDataRecord recordOf(quint32 dwData, const QString &text)
{
    CopyDataRecord r;
    r.dwData = dwData;
    r.cbData = quint32(text.size() * 2);
    r.data = (AnsiCodec().encode(text) + '\0').leftJustified(r.cbData, '\0', true);
    return r;
}
