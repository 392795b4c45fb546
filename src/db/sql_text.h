#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Values that come from outside (a read, an ID from a card or a database) reach the sites'
// SQL texts only through these helpers, so no value can change what a query means.

// How a data source reads a backslash. Only the value's escaping depends on it; a data
// source is asked only when a backslash is met inside a literal (sql_dialect.h).
enum class SqlDialect {
    Standard,         // a backslash is a character like any other (SQLite, SQL Server, Oracle)
    BackslashStrings, // '...' takes \ as an escape (PostgreSQL, standard_conforming_strings off)
    MySql,            // '...' and "..." are strings that take \ as an escape (MySQL, MariaDB)
};
using DialectSource = std::function<SqlDialect()>;

// `value` with each single quote doubled: the form of a value between single quotes in
// standard SQL (SQL Server, Oracle, PostgreSQL, SQLite).
QString sqlQuoted(const QString &value);

// A statement and the values of its parameter markers ("?"), in order.
struct BoundSql {
    QString text;
    QStringList values;
};

// `sql` with every `placeholder` (such as "#USER_ID#") given `value`, for the data source:
// - a placeholder that is a whole literal ('#USER_ID#') or stands bare becomes a parameter
//   marker bound to the value; digits alone standing bare stay a number written in the text;
// - inside a larger literal ('A%#USER_ID#%', E'...', a MySQL "..." string) the value is
//   pasted escaped for the dialect: quotes doubled, backslashes doubled where they escape;
// - inside a "..." identifier, the value goes in with each " doubled;
// - in a "--" or "/* */" comment the placeholder stays as it is.
// The scan reads the statement's own backslash escapes by the dialect as well.
BoundSql bindSqlValue(const QString &sql, const QString &placeholder, const QString &value,
                      const DialectSource &dialect);

// The statement as a reader sees it, for trace lines and for statements compiled without a
// value: the value written into the text in standard SQL (a whole or bare placeholder as a
// literal of its own '...', digits alone bare as a number, quotes doubled).
QString pasteSqlValue(const QString &sql, const QString &placeholder, const QString &value);
