#include "ops/check_table.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

QString statusName(CheckRow::Status status)
{
    switch (status) {
    case CheckRow::Status::Ok: return QStringLiteral("OK");
    case CheckRow::Status::Fail: return QStringLiteral("FAIL");
    case CheckRow::Status::Skip: return QStringLiteral("SKIP");
    }
    return {};
}

void CheckTable::add(const QString &thing, const std::function<CheckResult()> &check)
{
    QElapsedTimer timer;
    timer.start();
    const CheckResult result = check();
    m_rows.append({thing, result.status, result.reason, timer.elapsed()});
}

bool CheckTable::anyFailed() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const CheckRow &r) { return r.status == CheckRow::Status::Fail; });
}

QString CheckTable::text() const
{
    qsizetype width = 0;
    for (const CheckRow &row : m_rows)
        width = std::max(width, row.thing.size());
    QString out;
    for (const CheckRow &row : m_rows)
        out += statusName(row.status).leftJustified(5) + row.thing.leftJustified(width + 2) + row.reason
               + QStringLiteral(" (%1 ms)\n").arg(row.ms);
    return out;
}

QByteArray CheckTable::json() const
{
    QJsonArray rows;
    for (const CheckRow &row : m_rows)
        rows.append(QJsonObject{{QStringLiteral("thing"), row.thing},
                                {QStringLiteral("status"), statusName(row.status)},
                                {QStringLiteral("reason"), row.reason},
                                {QStringLiteral("ms"), row.ms}});
    const QJsonObject all{{QStringLiteral("ok"), !anyFailed()}, {QStringLiteral("rows"), rows}};
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}
