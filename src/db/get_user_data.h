#pragma once

#include "db/user_record.h"

#include <QString>

struct Context;

// Looks the user `record.UserId` up with the site's user query `sql` ("#USER_ID#" stands
// for the ID) on `connection`, fills the record from the first row and applies the issue
// count and expiry rules. True when the user was found and passes them; else `Msg` holds
// the refusal message (unchanged when the query or connection is missing).
bool GetUserData(Context &ctx, UserRecord &record, const QString &sql, const QString &connection);
