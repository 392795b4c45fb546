/*
 * Turns a user lookup and two refusal checks into the locker reply, stopping at the first check
 * that refuses.
 */
#include "identify/locker_outcome.h"

#include "db/check_block_code.h"
#include "db/get_user_data.h"
#include "identify/deny_pat_check.h"
#include "startup/context.h"

QString lockerOutcome(Context &ctx, UserRecord &record)
{
    const Settings &s = ctx.settings;
    // A failed lookup yields no database ID, so its reply carries the ID as it was read.
    if (!GetUserData(ctx, record, s.SQL1, s.DSN1))
        return QStringLiteral("2|") + record.UserId + u'^' + record.Msg;
    if (DenyPatCheck(ctx, record) || CheckBlockCode(ctx, record, s.BLOCK_SQL, s.DSN1))
        return QStringLiteral("2|") + record.DbUserId + u'^' + record.Msg;
    return QStringLiteral("1|") + record.DbUserId;
}
