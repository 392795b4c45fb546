/*
 * Decides whether a user is blocked. It runs the block query and compares each returned code, row
 * by row, with the "code|message" entries of DENY_BLOCK_CODE. The first row whose code is listed
 * sets the record's message and ends the search. runGuarded wraps the work, so an error leaves the
 * result false.
 */
#include "db/check_block_code.h"

#include "startup/error_shell.h"
#include "db/list_part.h"
#include "db/run_sql_dsn.h"
#include "startup/write_log.h"

namespace {

// The message of the first entry ("code|message") whose code is `code`, if any.
std::optional<QString> blockMessage(const QStringList &entries, const QString &code)
{
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u'|');
        // split always returns at least one part, so parts[0] exists. An entry with no "|" makes
        // listPart(parts, 1) throw subscriptOutOfRange, which ends the check as an error rather
        // than a match.
        if (parts[0] == code)
            return listPart(parts, 1);
    }
    return std::nullopt;
}

bool findBlock(Context &ctx, UserRecord &record, const QString &sql, const QString &connection)
{
    trace(ctx, QStringLiteral("CheckBlockCode Start !"));
    // Empty entries are skipped, so an empty setting lists no code and no row can block.
    const QStringList entries = settingEntries(ctx.settings.DENY_BLOCK_CODE, u',');
    const SqlRows rows = queryRows(ctx, connection, SqlQuery{sql, QStringLiteral("#USER_ID#"), record.DbUserId}, -1);
    // Rows are checked in query order, and for each row the entries in setting order. So the
    // message comes from the first blocked row's first matching entry.
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        if (const auto message = blockMessage(entries, rows.text(0, row))) {
            record.Msg = *message;
            trace(ctx, QStringLiteral("CheckBlockCode True End !"));
            return true;
        }
    }
    trace(ctx, QStringLiteral("CheckBlockCode False End !"));
    return false;
}

} // namespace

bool CheckBlockCode(Context &ctx, UserRecord &record, const QString &sql, const QString &connection)
{
    bool blocked = false;
    // A throw inside findBlock is handled by runGuarded with this message prefix and suffix;
    // `blocked` then keeps its false.
    runGuarded(ctx, {QStringLiteral("CheckBlockCode UnHandled Err Msg=["), QStringLiteral("]")},
               [&] { blocked = findBlock(ctx, record, sql, connection); });
    return blocked;
}
