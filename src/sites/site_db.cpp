/*
 * Runs a site's SQL on its DSN1 database and takes the user's number from the result's first
 * field.
 */
#include "sites/site_db.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "startup/context.h"

SqlRows siteQuery(const SiteRead &r, const QString &sql, const QString &placeholder, const QString &value)
{
    return RUN_SQL_DSN(r.ctx, r.ctx.settings.DSN1, SqlQuery{sql, placeholder, value}, -1);
}

QString userNumber(const SqlRows &rows)
{
    // value(0) gives an empty column when the result has none, so a result with no rows also
    // throws.
    if (rows.columns.value(0).isEmpty() || !rows.columns[0][0])
        throw RuntimeError::invalidUseOfNull();
    return text::trim(*rows.columns[0][0]);
}
