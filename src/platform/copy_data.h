#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// The copy-data record handed to the gate application's window: a number, a byte count
// and exactly that many bytes.
struct CopyDataRecord {
    quint32 dwData = 0;
    quint32 cbData = 0;
    QByteArray data; // cbData bytes
};

// Hands a record to the top-level window titled `windowTitle`, as from window `wParam`,
// and returns once the receiver has handled it. False when no such window exists.
class CopyDataSink {
public:
    virtual ~CopyDataSink() = default;
    virtual bool send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) = 0;
};

// This platform's copy-data: WM_COPYDATA on Windows; on Linux a local socket in
// `socketDir` named after the window title (see copyDataSocketPath).
std::unique_ptr<CopyDataSink> makeCopyDataSink(const QString &socketDir);
