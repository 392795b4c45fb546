#pragma once

#include <QList>
#include <QString>
#include <functional>

// The self-check's answer about one thing the configuration needs.
struct CheckRow {
    enum class Status { Ok, Fail, Skip };
    QString thing;
    Status status = Status::Ok;
    QString reason;
    qint64 ms = 0;
};

struct CheckResult {
    CheckRow::Status status;
    QString reason;
    static CheckResult ok(const QString &reason) { return {CheckRow::Status::Ok, reason}; }
    static CheckResult fail(const QString &reason) { return {CheckRow::Status::Fail, reason}; }
    static CheckResult skip(const QString &reason) { return {CheckRow::Status::Skip, reason}; }
};

// The rows of `gatebridge --check`, each timed as it runs.
class CheckTable {
public:
    void add(const QString &thing, const std::function<CheckResult()> &check);

    const QList<CheckRow> &rows() const { return m_rows; }
    bool anyFailed() const;
    // "STATUS  THING  REASON  (N ms)", the columns aligned.
    QString text() const;
    // {"ok": bool, "rows": [{"thing", "status", "reason", "ms"}]}
    QByteArray json() const;

private:
    QList<CheckRow> m_rows;
};

QString statusName(CheckRow::Status status);
