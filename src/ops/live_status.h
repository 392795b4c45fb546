#pragma once

#include "channels/delivery_box.h"
#include "channels/read_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

// The port state of a reader as the status shows it.
enum class PortState { Open, Reopening, NotConfigured };
QString portStateName(PortState state);

// What the running service tells about each reader: port state, reads today, the last read's
// time and outcome, repeats suppressed today and the last error. Shown in the tray tooltip and
// the window, and answered to `gatebridge --status`.
class LiveStatus {
public:
    // The port state of each reader, asked when the status is shown.
    std::function<PortState(ResultBox)> portState;

    // Counts a finished read; counts start again on a new day (of `read.at`).
    void noteRead(const ReadRecord &read);

    // One line per reader: "rf: open, 12 reads today, last 14:03:22 delivered, 2 repeats
    // suppressed, last error: ...".
    QString text(const QDate &today) const;
    // {"readers": [{"reader", "port", "readsToday", "suppressedToday", "lastRead", "lastOutcome", "lastError"}]}
    QByteArray json(const QDate &today) const;

private:
    struct Reader {
        QDate day;
        int readsToday = 0;
        int suppressedToday = 0;
        QDateTime lastAt;
        ReadOutcome lastOutcome = ReadOutcome::Refused;
        QString lastError;
    };
    const Reader &reader(ResultBox box) const { return m_readers[size_t(box)]; }
    PortState stateOf(ResultBox box) const { return portState ? portState(box) : PortState::NotConfigured; }

    std::array<Reader, 3> m_readers;
};
