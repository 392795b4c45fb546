/*
 * Keeps per-reader counters that noteRead updates, and renders them as text or JSON together with
 * each port's state taken from the portStatus callback. The day's counts are reset only when
 * noteRead sees a read on a new date. text and json therefore compare the stored day with the
 * given today and show 0 for a reader that has not read since an earlier day. The last read and
 * the last error are shown whatever their day.
 */
#include "ops/live_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Sets the order in which readers are listed in both text and json.
constexpr ResultBox kReaders[] = {ResultBox::RF, ResultBox::Mobile, ResultBox::Barcode};

QString portText(const PortStatus &port)
{
    QString text = portStateName(port.state);
    // The failure reason appears in the text only for OpenFailed, while json shows any non-empty
    // reason.
    if (port.state == PortState::OpenFailed)
        text += QStringLiteral(": ") + port.reason;
    return text;
}

} // namespace

QString portStateName(PortState state)
{
    switch (state) {
    case PortState::Open: return QStringLiteral("open");
    case PortState::NotUsed: return QStringLiteral("not used");
    case PortState::NotOpened: return QStringLiteral("not opened");
    case PortState::OpenFailed: return QStringLiteral("failed to open");
    case PortState::Reopening: return QStringLiteral("lost, reopening");
    }
    return {};
}

void LiveStatus::noteRead(const ReadRecord &read)
{
    // The reader's box value indexes the array of three readers.
    Reader &r = m_readers[size_t(read.box)];
    // The first read ever, with an invalid day, also resets the counts.
    if (r.day != read.at.date()) {
        r.day = read.at.date();
        r.readsToday = r.suppressedToday = 0;
    }
    ++r.readsToday;
    // Totals are indexed by the outcome's value in an array of four, and are never reset.
    ++r.total[size_t(read.outcome)];
    if (read.outcome == ReadOutcome::Suppressed)
        ++r.suppressedToday;
    r.lastAt = read.at;
    r.lastOutcome = read.outcome;
    // An error is stored with its time. Only a later Delivered read without an error clears it;
    // other outcomes leave it in place.
    if (!read.error.isEmpty()) {
        ++r.errors;
        r.lastError = read.at.toString(QStringLiteral("HH:mm:ss ")) + read.error;
    } else if (read.outcome == ReadOutcome::Delivered) {
        r.lastError.clear(); // the reader works again
    }
}

QString LiveStatus::text(const QDate &today) const
{
    QString out;
    for (const ResultBox box : kReaders) {
        const Reader &r = reader(box);
        const bool current = r.day == today;
        out += readerName(box) + QStringLiteral(": ") + portText(statusOf(box))
               + QStringLiteral(", %1 reads today").arg(current ? r.readsToday : 0);
        if (r.lastAt.isValid())
            out += QStringLiteral(", last ") + r.lastAt.toString(current ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   + u' ' + outcomeName(r.lastOutcome);
        if (current && r.suppressedToday > 0)
            out += QStringLiteral(", %1 repeats suppressed").arg(r.suppressedToday);
        if (!r.lastError.isEmpty())
            out += QStringLiteral(", last error ") + r.lastError;
        out += u'\n';
    }
    return out;
}

QByteArray LiveStatus::json(const QDate &today, qint64 pid) const
{
    QJsonArray readers;
    for (const ResultBox box : kReaders) {
        const Reader &r = reader(box);
        const PortStatus port = statusOf(box);
        const bool current = r.day == today;
        // Empty texts become JSON null rather than "".
        const auto optional = [](const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
        readers.append(QJsonObject{
            {QStringLiteral("reader"), readerName(box)},
            {QStringLiteral("port"), portStateName(port.state)},
            {QStringLiteral("device"), optional(port.device)},
            {QStringLiteral("portError"), optional(port.reason)},
            {QStringLiteral("readsToday"), current ? r.readsToday : 0},
            {QStringLiteral("suppressedToday"), current ? r.suppressedToday : 0},
            {QStringLiteral("lastRead"), r.lastAt.isValid() ? r.lastAt.toString(Qt::ISODateWithMs) : QJsonValue()},
            {QStringLiteral("lastOutcome"), r.lastAt.isValid() ? outcomeName(r.lastOutcome) : QJsonValue()},
            {QStringLiteral("lastError"), optional(r.lastError)}});
    }
    // The pid is given by the caller.
    const QJsonObject all{{QStringLiteral("pid"), pid}, {QStringLiteral("readers"), readers}};
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}
