#include "ops/live_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr ResultBox kReaders[] = {ResultBox::RF, ResultBox::Mobile, ResultBox::Barcode};

} // namespace

QString portStateName(PortState state)
{
    switch (state) {
    case PortState::Open: return QStringLiteral("open");
    case PortState::Reopening: return QStringLiteral("lost and reopening");
    case PortState::NotConfigured: return QStringLiteral("not configured");
    }
    return {};
}

void LiveStatus::noteRead(const ReadRecord &read)
{
    Reader &r = m_readers[size_t(read.box)];
    if (r.day != read.at.date())
        r = Reader{read.at.date(), 0, 0, {}, ReadOutcome::Refused, {}};
    ++r.readsToday;
    if (read.outcome == ReadOutcome::Suppressed)
        ++r.suppressedToday;
    r.lastAt = read.at;
    r.lastOutcome = read.outcome;
    if (!read.error.isEmpty())
        r.lastError = read.at.toString(QStringLiteral("HH:mm:ss ")) + read.error;
}

QString LiveStatus::text(const QDate &today) const
{
    QString out;
    for (const ResultBox box : kReaders) {
        const Reader &r = reader(box);
        const bool current = r.day == today;
        out += readerName(box) + QStringLiteral(": ") + portStateName(stateOf(box))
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

QByteArray LiveStatus::json(const QDate &today) const
{
    QJsonArray readers;
    for (const ResultBox box : kReaders) {
        const Reader &r = reader(box);
        const bool current = r.day == today;
        readers.append(QJsonObject{
            {QStringLiteral("reader"), readerName(box)},
            {QStringLiteral("port"), portStateName(stateOf(box))},
            {QStringLiteral("readsToday"), current ? r.readsToday : 0},
            {QStringLiteral("suppressedToday"), current ? r.suppressedToday : 0},
            {QStringLiteral("lastRead"), r.lastAt.isValid() ? r.lastAt.toString(Qt::ISODateWithMs) : QJsonValue()},
            {QStringLiteral("lastOutcome"), r.lastAt.isValid() ? outcomeName(r.lastOutcome) : QJsonValue()},
            {QStringLiteral("lastError"), r.lastError.isEmpty() ? QJsonValue() : QJsonValue(r.lastError)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("readers"), readers}}).toJson(QJsonDocument::Indented);
}
