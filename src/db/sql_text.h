#pragma once

#include <QString>

// Values that come from outside (a read, an ID from a card or a database) are pasted into
// the sites' SQL texts only through these helpers, so no value can change what a query
// means: a quote inside the value ends no string literal.

// `value` with each single quote doubled: the form of a value between single quotes in
// standard SQL (SQL Server, Oracle, PostgreSQL, SQLite).
QString sqlQuoted(const QString &value);

// `sql` with every `placeholder` (such as "#USER_ID#") replaced by `value`. Inside a string
// literal of `sql` ('...#USER_ID#...') the value goes in as sqlQuoted(value); outside any
// literal it goes in as a literal of its own, '...', unless it is digits alone, which go in
// as they are (a number); so it can never become SQL either way.
// The scan knows "--" and "/* */" comments (a placeholder there stays as it is) and "..."
// identifiers (the value goes in with each " doubled); not dialect escapes such as MySQL's
// backslashes or PostgreSQL's dollar quotes.
QString pasteSqlValue(const QString &sql, const QString &placeholder, const QString &value);
