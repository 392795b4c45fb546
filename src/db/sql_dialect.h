#pragma once

#include "db/sql_text.h"

namespace odbc {
class Connection;
}

// How the data source behind `db` reads a backslash in a string literal: MySQL and MariaDB
// take it as an escape unless their sql_mode has NO_BACKSLASH_ESCAPES; PostgreSQL does when
// standard_conforming_strings is off; every other product reads it as a character.
SqlDialect sqlDialect(const odbc::Connection &db);
