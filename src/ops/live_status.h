#pragma once

#include "channels/delivery_box.h"
#include "channels/read_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

// The port of a reader as the status shows it.
enum class PortState { Open, NotUsed, NotOpened, OpenFailed, Reopening };
struct PortStatus {
    PortState state = PortState::NotOpened;
    QString device; // the device it opens (or tried to)
    QString reason; // why it failed to open
};
// "open", "not used", "not opened", "failed to open", "lost, reopening"
QString portStateName(PortState state);

// What the running service tells about each reader: port state, reads today, the last read's
// time and outcome, repeats suppressed today and the last error with what failed, kept until
// a later read of that reader is delivered. Counters since the start feed the OpenMetrics
// text. Shown in the tray tooltip and the window, and answered to `gatebridge --status`.
class LiveStatus {
public:
    // The port of each reader, asked when the status is shown.
    std::function<PortStatus(ResultBox)> portStatus;

    // Counts a finished read; the day's counts start again on a new day (of `read.at`).
    void noteRead(const ReadRecord &read);

    // One line per reader: "rf: open, 12 reads today, last 14:03:22 delivered, 2 repeats
    // suppressed, last error 14:01:09 RUN_SQL_DSN: [DSN1 ...] connect failed".
    QString text(const QDate &today) const;
    // {"pid", "readers": [{"reader", "port", "device", "portError", "readsToday",
    // "suppressedToday", "lastRead", "lastOutcome", "lastError"}]}
    QByteArray json(const QDate &today, qint64 pid) const;
    // The OpenMetrics text exposition: per reader up, port state, reads, deliveries,
    // refusals, errors, suppressed repeats and the last read's time; "# EOF" last.
    QByteArray openMetrics() const;

private:
    struct Reader {
        QDate day;
        int readsToday = 0;
        int suppressedToday = 0;
        QDateTime lastAt;
        ReadOutcome lastOutcome = ReadOutcome::Refused;
        QString lastError;
        std::array<qint64, 4> total{}; // by ReadOutcome, since the start
        qint64 errors = 0;             // reads that carried an error, since the start
    };
    const Reader &reader(ResultBox box) const { return m_readers[size_t(box)]; }
    PortStatus statusOf(ResultBox box) const { return portStatus ? portStatus(box) : PortStatus{}; }

    std::array<Reader, 3> m_readers;
};
