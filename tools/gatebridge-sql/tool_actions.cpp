#include "tool_actions.h"

#include "db/check_block_code.h"
#include "db/get_user_data.h"
#include "identify/deny_pat_check.h"
#include "startup/context.h"

#include <QStringList>

namespace {

QString escaped(const QString &value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString rowLine(const SqlRows &rows, qsizetype row)
{
    QStringList fields;
    for (const auto &column : rows.columns) {
        const odbc::Value &v = column[row];
        fields << (v ? escaped(*v) : QStringLiteral("\\N"));
    }
    return fields.join(u'\t');
}

QString lockerOutcome(Context &ctx, UserRecord &record)
{
    const Settings &s = ctx.settings;
    if (!GetUserData(ctx, record, s.SQL1, s.DSN1))
        return QStringLiteral("2|") + record.UserId + u'^' + record.Msg;
    if (DenyPatCheck(ctx, record) || CheckBlockCode(ctx, record, s.BLOCK_SQL, s.DSN1))
        return QStringLiteral("2|") + record.DbUserId + u'^' + record.Msg;
    return QStringLiteral("1|") + record.DbUserId;
}
