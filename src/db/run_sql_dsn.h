#pragma once

#include "db/odbc.h"

#include <QList>
#include <QString>

struct Context;

// Rows of a query indexed [column][row] from 0, as a query runner hands them to callers.
// Empty (no columns) when the query found nothing or failed.
struct SqlRows {
    QList<QList<odbc::Value>> columns;

    bool isEmpty() const { return columns.isEmpty(); }
    qsizetype columnCount() const { return columns.size(); }
    qsizetype rowCount() const { return columns.isEmpty() ? 0 : columns.first().size(); }
    // The text of field [column][row]; a NULL reads as the empty text. Throws
    // RuntimeError::subscriptOutOfRange() for a field the rows do not have.
    QString text(qsizetype column, qsizetype row) const;
};

// A site's statement and the value of a read for its placeholder ("#USER_ID#" ...). The value
// reaches the data source as a bound parameter where it can (db/sql_text.h: bindSqlValue).
struct SqlQuery {
    QString sql;
    QString placeholder; // empty: the statement has no value
    QString value;
};

// Opens `connection`, runs `sql` and returns up to `rowLimit` rows (-1: all); empty when
// the query returns no row. Throws RuntimeError on any driver failure.
SqlRows queryRows(const Context &ctx, const QString &connection, const SqlQuery &query, int rowLimit);
SqlRows queryRows(const Context &ctx, const QString &connection, const QString &sql, int rowLimit);

// The data source a connection text names, for error lines: its key when it is one of
// DSN1..DSN3 of the settings, then the text without passwords ("DSN1 DRIVER=SQLite3;Database=/x.db").
QString dataSourceLabel(const Context &ctx, const QString &connection);

// Runs one statement on a data source and returns its rows, or nothing when it found no
// row or failed; a failure sets LastErrorText and logs "RUN_SQL_DSN: [" + the data source
// label + "] " + the description. The trace line shows the statement with the value written
// in (pasteSqlValue).
SqlRows RUN_SQL_DSN(Context &ctx, const QString &connection, const SqlQuery &query, int rowLimit);
SqlRows RUN_SQL_DSN(Context &ctx, const QString &connection, const QString &sql, int rowLimit);
