/*
 * Checks a card against the issuer's USP_CARDCHECK procedure. Dodiva_Proc first builds and opens a
 * connection and wakes it with a probe query whose outcome is ignored. It then calls the procedure
 * with ten inputs built from the record and site and nine outputs named by outputNames().
 * fillRecord copies those outputs into the record, so the output order must match the indexes it
 * reads. Each stage runs under runGuarded with its own log tag, so an error in any stage ends with
 * false.
 */
#include "db/dodiva_proc.h"

#include "core/text_ops.h"
#include "startup/error_shell.h"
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

// Buffer sizes in characters, paired by index with outputNames(). Both lists must keep nine
// entries in the same order.
const int kOutputSizes[] = {15, 15, 15, 15, 15, 15, 100, 100, 100};

QString procedureName(const CardCheckSite &site)
{
    // The computing-centre database is called without the DODIVA schema prefix.
    return site.computingCentre ? QStringLiteral("USP_CARDCHECK") : QStringLiteral("DODIVA.USP_CARDCHECK");
}

QString probeSql(const CardCheckSite &site)
{
    return site.plainProbe ? QStringLiteral("select 1") : QStringLiteral("select * from dual");
}

QString category(const QString &cardKind)
{
    struct Row {
        const char *kind;
        const char *category;
    };
    // Maps the trimmed card kind to a category: "01" gives "1" and "05" gives "2". A kind not
    // listed, including an empty one, falls through to "0".
    static const Row rows[] = {{"01", "1"}, {"02", "1"}, {"04", "2"}, {"05", "2"}, {"06", "4"}, {"03", "4"}};
    for (const Row &r : rows)
        if (cardKind == QLatin1String(r.kind))
            return QString::fromLatin1(r.category);
    return QStringLiteral("0");
}

std::vector<odbc::Parameter> parameters(const CardCheckSite &site, const UserRecord &r)
{
    const QString kind = text::trim(r.CardKind);
    // A blank or all-space name becomes "TEST"; any other name is cut to its first five
    // characters.
    const QString place = text::trim(site.name).isEmpty() ? QStringLiteral("TEST") : text::left(site.name, 5);
    // substring(name, 6) starts at the sixth character, counting from 1: "SEOUL01" gives place
    // "SEOUL" and place code "01". A name of five characters or fewer gives an empty code.
    const QString placeCode = site.computingCentre ? QStringLiteral("전산원") : text::substring(site.name, 6);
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
    // Outputs are bound after the ten inputs, and call() writes one "?" per parameter in this
    // order, so markers and procedure arguments line up.
    for (qsizetype i = 0; i < outputNames().size(); ++i)
        p.push_back({outputNames()[i], Direction::Out, kOutputSizes[i], QString()});
    return p;
}

// The probe only wakes the connection; whatever it answers or fails with does not matter.
void probe(const odbc::Connection &db, const CardCheckSite &site)
{
    try {
        odbc::Statement(db).execute(probeSql(site));
    } catch (...) {
    }
}

// Runs the procedure and returns its nine outputs, trimmed, in declaration order.
QStringList callCardCheck(Context &ctx, const odbc::Connection &db, const UserRecord &record, const CardCheckSite &site)
{
    odbc::Statement command(db);
    trace(ctx, QStringLiteral("Dodiva_Proc Execute Start !"));
    // `outputs` holds only the output parameters, keyed by name; a name missing from it reads as
    // an empty value.
    const auto outputs = command.call(procedureName(site), parameters(site, record));
    trace(ctx, QStringLiteral("Dodiva_Proc Execute End   !"));
    QStringList values;
    for (const QString &name : outputNames()) {
        values << text::trim(odbc::valueText(outputs.value(name)));
        trace(ctx, QStringLiteral("Dodiva_Proc OUTPUT%1=").arg(values.size()) + values.last());
    }
    return values;
}

bool fillRecord(UserRecord &record, const QStringList &out)
{
    // Only "1" counts as valid. On any other result the user ID stays as it was and `Msg` is left
    // for the caller's message.
    const bool valid = out[0] == u"1";
    if (valid)
        record.UserId = out[1];
    // The other fields are copied whatever the result, so a refused card still leaves the
    // procedure's ID, name and department in the record.
    record.DbUserId = out[1];
    record.UserName = out[4];
    record.Dept = out[6];
    record.PatronType = out[7];
    record.ExpireDate = QStringLiteral("99991231");
    // strictInt16 throws typeMismatch when the issue degree is empty or not a number. Fields set
    // above stay written, and the DB_ERR guard turns the throw into false.
    record.ReadIssueNo = strictInt16(out[5]);
    if (valid)
        record.Msg = QString();
    return valid;
}

} // namespace

bool Dodiva_Proc(Context &ctx, UserRecord &record, const QString &connection, const CardCheckSite &site)
{
    std::unique_ptr<odbc::Connection> db;
    // `&&` makes the open run only after the connection object was built; a failure in either step
    // is logged under its own tag.
    const bool connected = runGuarded(ctx, u"Dodiva_Proc", [&] {
        trace(ctx, QStringLiteral("Dodiva_Proc: Start !"));
        db = std::make_unique<odbc::Connection>(dbTimeouts(ctx));
    }) && runGuarded(ctx, u"Dodiva_Proc:OPEN_ERR", [&] { db->open(connection); });
    if (!connected)
        return false;
    // The probe runs outside the guards, since its errors are swallowed inside probe().
    probe(*db, site);
    bool valid = false;
    runGuarded(ctx, u"Dodiva_Proc:DB_ERR", [&] {
        // `valid` is assigned only after fillRecord returns, so a throw from the call or from the
        // conversion leaves it false.
        valid = fillRecord(record, callCardCheck(ctx, *db, record, site));
        // The connection is closed before the End trace. On a throw, unique_ptr frees it when the
        // function returns.
        db.reset();
        trace(ctx, QStringLiteral("Dodiva_Proc: End !"));
    });
    return valid;
}
