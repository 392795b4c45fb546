#include "identify/deny_pat_check.h"

#include "core/text_ops.h"
#include "startup/error_shell.h"
#include "db/list_part.h"
#include "startup/write_log.h"

namespace {

// Every entry is examined, the last one too; empty entries (a closing ",") name no type.
bool findDeniedType(const Context &ctx, UserRecord &record, bool &denied)
{
    const QString &list = ctx.settings.DENY_PAT_CODE;
    if (ctx.settings.USE_DENY_PAT != u"Y" || text::trim(list).isEmpty())
        return false;
    for (const QString &entry : settingEntries(list, u',')) {
        const QStringList parts = entry.split(u'-');
        if (parts[0] == record.PatronType) {
            denied = true; // set before the message is read: an entry without "-" still refuses
            record.Msg = listPart(parts, 1);
            return true;
        }
    }
    return false;
}

} // namespace

bool DenyPatCheck(Context &ctx, UserRecord &record)
{
    bool denied = false;
    runGuarded(ctx, {QStringLiteral("DenyPatCheck Err Msg=["), QStringLiteral("]")},
               [&] { findDeniedType(ctx, record, denied); });
    return denied;
}
