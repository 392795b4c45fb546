#pragma once

#include <QList>
#include <QString>
#include <functional>

// The self-check's answer about one thing the configuration needs.
struct CheckRow {
    enum class Status { Ok, Warn, Fail, Skip };
    QString thing;
    Status status = Status::Ok;
    QString reason;
    qint64 ms = 0;
};

struct CheckResult {
    CheckRow::Status status;
    QString reason;
    static CheckResult ok(const QString &reason) { return {CheckRow::Status::Ok, reason}; }
    static CheckResult warn(const QString &reason) { return {CheckRow::Status::Warn, reason}; }
    static CheckResult fail(const QString &reason) { return {CheckRow::Status::Fail, reason}; }
    static CheckResult skip(const QString &reason) { return {CheckRow::Status::Skip, reason}; }
};

// The rows of `gatebridge --check`, each timed as it runs.
class CheckTable {
public:
    // Told each row as soon as it is checked.
    std::function<void(const CheckRow &)> onRow;

    void add(const QString &thing, const std::function<CheckResult()> &check);

    const QList<CheckRow> &rows() const { return m_rows; }
    const CheckRow *row(const QString &thing) const;
    // 0 when every row is OK or SKIP, 1 when one is WARN, 2 when one is FAIL.
    int exitStatus() const;
    // {"ok": bool, "status": "OK"|"WARN"|"FAIL", "rows": [{"thing", "status", "reason", "ms"}]}
    QByteArray json() const;

private:
    QList<CheckRow> m_rows;
};

QString statusName(CheckRow::Status status);
// "STATUS THING REASON (N ms)" and a line end, the thing in a column of its own.
QString rowText(const CheckRow &row);
