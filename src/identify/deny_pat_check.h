#pragma once

#include "db/user_record.h"

struct Context;

// The patron-type check: true when USE_DENY_PAT is "Y" and `record.PatronType` is one of
// the codes of DENY_PAT_CODE ("code-message,..."); `Msg` then holds that entry's message.
bool DenyPatCheck(Context &ctx, UserRecord &record);
