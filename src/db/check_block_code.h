#pragma once

#include "db/user_record.h"

#include <QString>

struct Context;

// Runs the block query `sql` ("#USER_ID#" stands for `record.DbUserId`) on `connection`
// and compares each row's first column, in order, with the codes of DENY_BLOCK_CODE
// ("code|message,..."). True at the first listed code, with its message in `Msg`; false
// when none is listed and on any error.
bool CheckBlockCode(Context &ctx, UserRecord &record, const QString &sql, const QString &connection);
