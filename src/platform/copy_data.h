#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The copy-data record handed to the gate application's window: a number, a byte count
// and exactly that many bytes.
struct CopyDataRecord {
    quint32 dwData = 0;
    quint32 cbData = 0;
    QByteArray data; // cbData bytes
};

// What became of a record handed to the gate application.
enum class CopyDataResult {
    Handled,      // the receiver has handled it
    NoReceiver,   // no window (no socket) with that title: nothing sent
    NotAnswering, // sent, but the receiver did not confirm it within the short wait
    Refused,      // the receiver is not this user's own: nothing sent
    UnsafeFolder, // the receiver's folder can be written by other users: nothing sent
};

namespace copydata {
// How long a send waits for the receiver to handle a record: a gate application handles one
// at once, and a hung one must not hold the readers (bytes that come meanwhile wait in the
// ports and are read after).
constexpr int kHandledMs = 1000;
} // namespace copydata

// Hands a record to the top-level window titled `windowTitle`, as from window `wParam`,
// and returns once the receiver has handled it, or after a short bounded wait.
class CopyDataSink {
public:
    virtual ~CopyDataSink() = default;
    virtual CopyDataResult send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) = 0;
    // Hands the record over and tells `done` what became of it: here at once, by send(); a
    // sink that sends on a thread of its own answers later, on the thread that posted.
    virtual void post(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record,
                      std::function<void(CopyDataResult)> done)
    {
        done(send(windowTitle, wParam, record));
    }
};

// This platform's copy-data: WM_COPYDATA on Windows; on Linux a local socket in
// `socketDir` named after the window title (see copydata::socketPath); records go only to a
// receiver of this user (or the superuser).
std::unique_ptr<CopyDataSink> makeCopyDataSink(const QString &socketDir);
