/*
 * Picks how the connected data source reads backslashes from the driver's product name. For MySQL,
 * MariaDB and PostgreSQL it also reads one session setting over the same connection.
 */
#include "db/sql_dialect.h"

#include "db/odbc.h"

namespace {

QString firstField(const odbc::Connection &db, const QString &sql)
{
    odbc::Statement statement(db);
    statement.execute(sql);
    // A query with no row gives the empty text. That selects MySql for MySQL and BackslashStrings
    // for PostgreSQL.
    return statement.fetch() ? odbc::valueText(statement.value(0)) : QString();
}

} // namespace

SqlDialect sqlDialect(const odbc::Connection &db)
{
    const QString product = db.dbmsName();
    if (product.contains(u"MySQL", Qt::CaseInsensitive) || product.contains(u"MariaDB", Qt::CaseInsensitive)) {
        const QString mode = firstField(db, QStringLiteral("SELECT @@SESSION.sql_mode"));
        return mode.contains(u"NO_BACKSLASH_ESCAPES", Qt::CaseInsensitive) ? SqlDialect::Standard : SqlDialect::MySql;
    }
    if (product.contains(u"PostgreSQL", Qt::CaseInsensitive)) {
        const QString conforming = firstField(db, QStringLiteral("SHOW standard_conforming_strings"));
        return conforming.compare(u"on", Qt::CaseInsensitive) == 0 ? SqlDialect::Standard : SqlDialect::BackslashStrings;
    }
    return SqlDialect::Standard;
}
