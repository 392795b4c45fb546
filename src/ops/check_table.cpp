/*
 * Collects self-check rows: add runs each check at once, times it, stores the row and passes it to
 * onRow straight away. rowText formats a row for printing as it arrives. exitStatus and json
 * summarize every row added so far, with FAIL ranking above WARN and SKIP counting as OK.
 */
#include "ops/check_table.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// Wide enough for the longest thing ("web address QR_AUTH_URL") and a blank or two: rows
// print one by one, so the column cannot be measured first.
constexpr int kThingWidth = 26;

} // namespace

QString statusName(CheckRow::Status status)
{
    switch (status) {
    case CheckRow::Status::Ok: return QStringLiteral("OK");
    case CheckRow::Status::Warn: return QStringLiteral("WARN");
    case CheckRow::Status::Fail: return QStringLiteral("FAIL");
    case CheckRow::Status::Skip: return QStringLiteral("SKIP");
    }
    // Returned only for a value outside the four enumerators.
    return {};
}

QString rowText(const CheckRow &row)
{
    // leftJustified pads but never truncates, so a thing longer than 26 characters pushes its
    // reason to the right.
    return statusName(row.status).leftJustified(5) + row.thing.leftJustified(kThingWidth) + row.reason
           + QStringLiteral(" (%1 ms)\n").arg(row.ms);
}

void CheckTable::add(const QString &thing, const std::function<CheckResult()> &check)
{
    QElapsedTimer timer;
    timer.start();
    // The check runs synchronously here, which is why callers' lambdas may capture locals by
    // reference.
    const CheckResult result = check();
    m_rows.append({thing, result.status, result.reason, timer.elapsed()});
    if (onRow)
        onRow(m_rows.last());
}

const CheckRow *CheckTable::row(const QString &thing) const
{
    // Returns the first row with that name when names repeat, or nullptr when none matches.
    for (const CheckRow &r : m_rows)
        if (r.thing == thing)
            return &r;
    return nullptr;
}

int CheckTable::exitStatus() const
{
    const auto any = [this](CheckRow::Status status) {
        return std::any_of(m_rows.cbegin(), m_rows.cend(), [status](const CheckRow &r) { return r.status == status; });
    };
    // FAIL ranks above WARN, and SKIP counts like OK. An empty table gives 0.
    return any(CheckRow::Status::Fail) ? 2 : any(CheckRow::Status::Warn) ? 1 : 0;
}

QByteArray CheckTable::json() const
{
    QJsonArray rows;
    for (const CheckRow &row : m_rows)
        rows.append(QJsonObject{{QStringLiteral("thing"), row.thing},
                                {QStringLiteral("status"), statusName(row.status)},
                                {QStringLiteral("reason"), row.reason},
                                {QStringLiteral("ms"), row.ms}});
    const int exit = exitStatus();
    // The overall status repeats exitStatus, and "ok" is true only when it is 0.
    const QString overall = exit == 2 ? QStringLiteral("FAIL") : exit == 1 ? QStringLiteral("WARN") : QStringLiteral("OK");
    const QJsonObject all{{QStringLiteral("ok"), exit == 0}, {QStringLiteral("status"), overall}, {QStringLiteral("rows"), rows}};
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}
