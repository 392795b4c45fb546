#pragma once

#include "db/user_record.h"

#include <QString>

struct Context;

// The locker-mode answer for `record.UserId` (and `ReadIssueNo`): "1|" + the database's ID,
// or "2|" + ID + "^" + message after the user lookup (SQL1 on DSN1), the patron-type check
// and the block check (BLOCK_SQL on DSN1), in that order.
QString lockerOutcome(Context &ctx, UserRecord &record);
