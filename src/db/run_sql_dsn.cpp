/*
 * Runs one statement against an ODBC data source and hands back its result as lists of column
 * values. queryRows opens a connection for the call, puts the placeholder value in through
 * bindSqlValue, runs the statement and fetches rows up to a limit. RUN_SQL_DSN wraps queryRows in
 * runGuarded, so a failure is logged under a data source label with passwords removed and does not
 * reach the caller. dataSourceLabel builds that label from the settings' DSN keys and the
 * connection text.
 */
#include "db/run_sql_dsn.h"

#include "core/runtime_error.h"
#include "startup/error_shell.h"
#include "db/db_timeouts.h"
#include "db/list_part.h"
#include "db/sql_dialect.h"
#include "db/sql_text.h"
#include "startup/context.h"
#include "startup/write_log.h"

#include <QRegularExpression>

namespace {

constexpr int kNoCommandText = 3708;

} // namespace

QString SqlRows::text(qsizetype column, qsizetype row) const
{
    // Each fetched row appends one value to every column, so all columns have the same length and
    // the first column's size is the row count.
    if (column < 0 || column >= columnCount() || row < 0 || row >= rowCount())
        throw RuntimeError::subscriptOutOfRange();
    return odbc::valueText(columns[column][row]);
}

SqlRows queryRows(const Context &ctx, const QString &connection, const SqlQuery &query, int rowLimit)
{
    // A blank or whitespace-only statement is refused here, before any connection is opened.
    if (query.sql.trimmed().isEmpty())
        throw RuntimeError(kNoCommandText, QStringLiteral("Command text was not set for the command object."));
    odbc::Connection db(dbTimeouts(ctx));
    db.open(connection);
    // The lambda captures the open connection, so the dialect query runs on it only if the scan
    // meets a backslash that needs it.
    const BoundSql bound = bindSqlValue(query.sql, query.placeholder, query.value, [&db] { return sqlDialect(db); });
    odbc::Statement statement(db);
    statement.execute(bound.text, bound.values);
    SqlRows rows;
    const int columns = statement.columnCount();
    // Zero columns means the statement produced no result set, as an UPDATE does.
    if (columns == 0)
        return rows; // a statement that returns no result set
    // A negative rowLimit reads every row. The limit is tested before fetch, so with rowLimit 1
    // the cursor is not moved past the first row. The columns are sized only when a first row
    // arrives, so a query with columns but no rows still gives empty rows.
    for (int row = 0; (rowLimit < 0 || row < rowLimit) && statement.fetch(); ++row) {
        if (row == 0)
            rows.columns.resize(columns);
        for (int c = 0; c < columns; ++c)
            rows.columns[c].append(statement.value(c));
    }
    return rows;
}

SqlRows queryRows(const Context &ctx, const QString &connection, const QString &sql, int rowLimit)
{
    return queryRows(ctx, connection, SqlQuery{sql, {}, {}}, rowLimit);
}

QString dataSourceLabel(const Context &ctx, const QString &connection)
{
    // A pair matches at the start or after a ';'. Its value is either braced (and may hold ';') or
    // runs up to the next ';'. Only group 1 is kept, so "DSN=x;PWD=a;B=c" becomes "DSN=x;B=c".
    static const QRegularExpression password(QStringLiteral("(^|;)\\s*(PWD|PASSWORD)\\s*=(\\{[^}]*\\}|[^;]*);?"),
                                             QRegularExpression::CaseInsensitiveOption);
    const Settings &s = ctx.settings;
    const QString key = connection == s.DSN1   ? QStringLiteral("DSN1 ")
                        : connection == s.DSN2 ? QStringLiteral("DSN2 ")
                        : connection == s.DSN3 ? QStringLiteral("DSN3 ")
                                               : QString();
    return key + QString(connection).replace(password, QStringLiteral("\\1")).trimmed();
}

SqlRows RUN_SQL_DSN(Context &ctx, const QString &connection, const SqlQuery &query, int rowLimit)
{
    SqlRows rows;
    const ErrorLine line(QStringLiteral("RUN_SQL_DSN: [") + dataSourceLabel(ctx, connection) + QStringLiteral("] "), QString());
    runGuarded(ctx, line, [&] {
        trace(ctx, QStringLiteral("RUN_SQL_DSN: SQL=[") + pasteSqlValue(query.sql, query.placeholder, query.value) + u']');
        // rows is assigned only after queryRows returns, so a failure leaves it empty.
        rows = queryRows(ctx, connection, query, rowLimit);
        if (rows.isEmpty())
            trace(ctx, QStringLiteral("RUN_SQL_DSN: 데이타가 존재하지 않습니다."));
    });
    return rows;
}

SqlRows RUN_SQL_DSN(Context &ctx, const QString &connection, const QString &sql, int rowLimit)
{
    return RUN_SQL_DSN(ctx, connection, SqlQuery{sql, {}, {}}, rowLimit);
}
