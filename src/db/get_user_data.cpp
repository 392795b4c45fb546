#include "db/get_user_data.h"

#include "startup/error_shell.h"
#include "db/int16_value.h"
#include "db/run_sql_dsn.h"
#include "startup/write_log.h"

namespace {

// The user query's first row, in the order of its columns.
void fillFromUserRow(UserRecord &record, const SqlRows &rows)
{
    record.DbUserId = rows.text(0, 0);
    record.PatronType = rows.text(1, 0);
    record.Dept = rows.text(2, 0);
    record.DbIssueCnt = leadingInt16(rows.text(3, 0));
    record.ExpireDate = rows.text(4, 0);
}

// The issue count and expiry rules on a record the user query has filled.
bool passesRules(const Context &ctx, UserRecord &record)
{
    const Settings &s = ctx.settings;
    if (s.USE_ISSUE_CNT_CHECK == u"Y" && record.ReadIssueNo < record.DbIssueCnt) {
        record.Msg = s.DENY_ISSUE_MSG; // an older card than the one last issued
        return false;
    }
    if (s.USE_EXPRD_DATE != u"Y")
        return true;
    // Text comparison: an empty ExpireDate counts as expired.
    if (ctx.clock->now().toString(QStringLiteral("yyyyMMdd")) > record.ExpireDate) {
        record.Msg = s.EXPRD_DATE_MSG;
        return false;
    }
    return true;
}

bool lookUp(Context &ctx, UserRecord &record, const QString &sql, const QString &connection)
{
    trace(ctx, QStringLiteral("GetUserData Data=[") + record.UserId + u']');
    if (connection.isEmpty() || sql.isEmpty()) {
        WriteLog(ctx, QStringLiteral("GetUserData Handled Err Msg=[조회구문 또는 데이터베이스접속정보 없음.]"));
        return false;
    }
    const SqlRows rows = RUN_SQL_DSN(ctx, connection, SqlQuery{sql, QStringLiteral("#USER_ID#"), record.UserId}, -1);
    if (rows.isEmpty()) {
        trace(ctx, QStringLiteral("GetUserData Data False [이용자조회 실패]"));
        record.Msg = ctx.settings.UNIDENTIFIED_MSG;
        return false;
    }
    fillFromUserRow(record, rows);
    return passesRules(ctx, record);
}

} // namespace

bool GetUserData(Context &ctx, UserRecord &record, const QString &sql, const QString &connection)
{
    bool found = false;
    runGuarded(ctx, {QStringLiteral("GetUserData UnHandled Err Msg=["), QStringLiteral("]")},
               [&] { found = lookUp(ctx, record, sql, connection); });
    return found;
}
