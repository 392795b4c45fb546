/*
 * Lists the SQL that builds a site's users, blocks and cards tables with the rows user checks are
 * tested against. The cards table declares no column types, so it needs a database that accepts
 * untyped columns, as SQLite does.
 */
#include "site_tables.h"

const QStringList &siteTables()
{
    // Built once and returned by reference. Every users column is TEXT, so a count such as '12abc'
    // or '70000' reaches the code as text. The doubled quote in 'O''Neil' is SQL's escape for one
    // quote. Each blocks row has a seq for kBlockSql to sort by.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE users (id TEXT, pat TEXT, dept TEXT, cnt TEXT, exp TEXT)"),
        QStringLiteral("INSERT INTO users VALUES ('U1', '20', '전산학과', '2', '20261205')"),
        QStringLiteral("INSERT INTO users VALUES ('U2', '30', 'EE', '0', '20261204')"),
        QStringLiteral("INSERT INTO users VALUES ('U3', NULL, NULL, NULL, NULL)"),
        QStringLiteral("INSERT INTO users VALUES ('O''Neil', '40', 'X', '12abc', '99991231')"),
        QStringLiteral("INSERT INTO users VALUES ('BIG', '40', 'X', '70000', '99991231')"),
        QStringLiteral("CREATE TABLE blocks (id TEXT, code TEXT, seq INTEGER)"),
        QStringLiteral("INSERT INTO blocks VALUES ('U1', 'C', 1), ('U1', 'B', 2)"),
        QStringLiteral("INSERT INTO blocks VALUES ('U2', 'B', 1), ('U2', 'A', 2)"),
        QStringLiteral("INSERT INTO blocks VALUES ('O''Neil', 'A', 1)"),
        // Columns without a type keep numbers as numbers, as some sites' card tables do.
        QStringLiteral("CREATE TABLE cards (no, pat, dept, cnt, exp)"),
        QStringLiteral("INSERT INTO cards VALUES (1001, '20', 'EE', 0, '99991231')"),
    };
    return statements;
}
