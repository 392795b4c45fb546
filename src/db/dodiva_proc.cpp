#include "db/dodiva_proc.h"

#include "core/text_ops.h"
#include "core/caught_error.h"
#include "db/db_timeouts.h"
#include "db/int16_value.h"
#include "db/odbc.h"
#include "startup/write_log.h"

#include <memory>

namespace {

using odbc::Direction;

// The outputs in the order the procedure declares them and the trace lines number them.
const QStringList &outputNames()
{
    static const QStringList names = {
        QStringLiteral("Out_Result"), QStringLiteral("Out_IDNo"),        QStringLiteral("Out_KeyIDNo"),
        QStringLiteral("Out_ResidentNo"), QStringLiteral("Out_Name"),    QStringLiteral("Out_IssueDegree"),
        QStringLiteral("Out_Sosok"),  QStringLiteral("Out_Sinbun"),      QStringLiteral("Out_Message")};
    return names;
}

const int kOutputSizes[] = {15, 15, 15, 15, 15, 15, 100, 100, 100};

// The campus that runs the procedure without the schema prefix and under its own place code.
bool isComputingCentre(const QString &libName)
{
    return libName.contains(QStringLiteral("rariruv")) || libName.contains(QStringLiteral("dizi교전산"));
}

QString procedureName(const QString &libName)
{
    return isComputingCentre(libName) ? QStringLiteral("USP_CARDCHECK") : QStringLiteral("DODIVA.USP_CARDCHECK");
}

QString probeSql(const QString &libName)
{
    return libName.contains(QStringLiteral("dizi전산")) ? QStringLiteral("select 1")
                                                       : QStringLiteral("select * from dual");
}

QString category(const QString &cardKind)
{
    struct Row {
        const char *kind;
        const char *category;
    };
    static const Row rows[] = {{"01", "1"}, {"02", "1"}, {"04", "2"}, {"05", "2"}, {"06", "4"}, {"03", "4"}};
    for (const Row &r : rows)
        if (cardKind == QLatin1String(r.kind))
            return QString::fromLatin1(r.category);
    return QStringLiteral("0");
}

std::vector<odbc::Parameter> parameters(const QString &libName, const UserRecord &r)
{
    const QString kind = text::trim(r.CardKind);
    const QString place = text::trim(libName).isEmpty() ? QStringLiteral("TEST") : text::left(libName, 5);
    const QString placeCode = isComputingCentre(libName) ? QStringLiteral("전산원") : text::substring(libName, 6);
    std::vector<odbc::Parameter> p = {
        {QStringLiteral("IN_IDNo"), Direction::In, 15, text::trim(r.CardIdNo)},
        {QStringLiteral("IN_ISSUEDEGREE"), Direction::In, 2, text::trim(r.CardIssueDegree)},
        {QStringLiteral("IN_CATEGORY"), Direction::In, 1, category(kind)},
        {QStringLiteral("IN_CARDTYPE"), Direction::In, 2, kind},
        {QStringLiteral("IN_ERROR"), Direction::In, 2, QString()},
        {QStringLiteral("IN_CHECKDEGIT"), Direction::In, 14, text::trim(r.CheckDigit)},
        {QStringLiteral("IN_SYSTEM"), Direction::In, 200, QStringLiteral("게이트")},
        {QStringLiteral("IN_PLACE"), Direction::In, 200, place},
        {QStringLiteral("IN_PLACECODE"), Direction::In, 20, placeCode},
        {QStringLiteral("IN_COMPANY"), Direction::In, 50, QStringLiteral("KAVO")},
    };
    for (qsizetype i = 0; i < outputNames().size(); ++i)
        p.push_back({outputNames()[i], Direction::Out, kOutputSizes[i], QString()});
    return p;
}

// The probe only wakes the connection; whatever it answers or fails with does not matter.
void probe(const odbc::Connection &db, const QString &libName)
{
    try {
        odbc::Statement(db).execute(probeSql(libName));
    } catch (...) {
    }
}

// Runs the procedure and returns its nine outputs, trimmed, in declaration order.
QStringList callCardCheck(Context &ctx, const odbc::Connection &db, const UserRecord &record)
{
    const QString libName = ctx.settings.LIB_NAME;
    odbc::Statement command(db);
    if (traceOn(ctx))
        WriteLog(ctx, QStringLiteral("Dodiva_Proc Execute Start !"));
    const auto outputs = command.call(procedureName(libName), parameters(libName, record));
    if (traceOn(ctx))
        WriteLog(ctx, QStringLiteral("Dodiva_Proc Execute End   !"));
    QStringList values;
    for (const QString &name : outputNames()) {
        values << text::trim(odbc::valueText(outputs.value(name)));
        if (traceOn(ctx))
            WriteLog(ctx, QStringLiteral("Dodiva_Proc OUTPUT%1=").arg(values.size()) + values.last());
    }
    return values;
}

bool fillRecord(UserRecord &record, const QStringList &out)
{
    const bool valid = out[0] == u"1";
    if (valid)
        record.UserId = out[1];
    record.DbUserId = out[1];
    record.UserName = out[4];
    record.Dept = out[6];
    record.PatronType = out[7];
    record.ExpireDate = QStringLiteral("99991231");
    record.ReadIssueNo = strictInt16(out[5]);
    if (valid)
        record.Msg = QString();
    return valid;
}

void logError(Context &ctx, const QString &prefix)
{
    ctx.LastErrorText = caughtErrorDescription();
    WriteLog(ctx, prefix + ctx.LastErrorText);
}

} // namespace

bool Dodiva_Proc(Context &ctx, UserRecord &record, const QString &connection)
{
    std::unique_ptr<odbc::Connection> db;
    try {
        if (traceOn(ctx))
            WriteLog(ctx, QStringLiteral("Dodiva_Proc: Start !"));
        db = std::make_unique<odbc::Connection>(dbTimeouts(ctx));
    } catch (...) {
        logError(ctx, QStringLiteral("Dodiva_Proc: "));
        return false;
    }
    try {
        db->open(connection);
    } catch (...) {
        logError(ctx, QStringLiteral("Dodiva_Proc:OPEN_ERR: "));
        return false;
    }
    probe(*db, ctx.settings.LIB_NAME);
    try {
        const bool valid = fillRecord(record, callCardCheck(ctx, *db, record));
        db.reset();
        if (traceOn(ctx))
            WriteLog(ctx, QStringLiteral("Dodiva_Proc: End !"));
        return valid;
    } catch (...) {
        logError(ctx, QStringLiteral("Dodiva_Proc:DB_ERR: "));
        return false;
    }
}
