#pragma once

#include "db/run_sql_dsn.h"

#include <QString>

// One row of `rows` as a line: fields separated by a tab, NULL as \N, and a backslash,
// tab, line feed or carriage return inside a value written \\, \t, \n, \r.
QString rowLine(const SqlRows &rows, qsizetype row);
