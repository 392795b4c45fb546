#pragma once

#include "db/run_sql_dsn.h"
#include "db/user_record.h"

#include <QString>

struct Context;

// One row of `rows` as a line: fields separated by a tab, NULL as \N, and a backslash,
// tab, line feed or carriage return inside a value written \\, \t, \n, \r.
QString rowLine(const SqlRows &rows, qsizetype row);

// The locker-mode answer for `record.UserId`: "1|" + the database's ID, or "2|" + ID + "^"
// + message after the user lookup, the patron-type check and the block check.
QString lockerOutcome(Context &ctx, UserRecord &record);
