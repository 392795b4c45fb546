/*
 * Checks QR codes against site databases. GetMobileDbData maps a plain code to its user;
 * ZedoriMobileCheckByDB decrypts a code, splits its fields, reads the user's card record in DSN2
 * and judges it by the server's clock, issue number and lost flag; timedQrToId time-checks a read
 * before mapping it. Each runs its work under runGuarded, so errors end as a fallback value or a
 * failed flag.
 */
#include "identify/mobile_db_checks.h"

#include "core/control_chars.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "db/run_sql_dsn.h"
#include "identify/decrypt_qr_code.h"
#include "identify/normalization.h"
#include "identify/time_check.h"
#include "startup/context.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

#include <QDateTime>

namespace {

// The statement of the user's mobile card record: the server's time as 14 digits, the
// card's current issue number and the lost flag.
SqlQuery mobileCardQuery(const QString &dbKind, const QString &userId)
{
    // Both statements yield the server time as 14 digits: SQL Server's style 120 writes
    // "yyyy-mm-dd hh:mi:ss", and the three replace calls drop '-', ':' and the space.
    const QString sql = dbKind == u"O"
        ? QStringLiteral("SELECT TO_CHAR(SYSDATE, 'YYYYMMDDHH24MISS'), MAST_MOBC, MAST_MOLS FROM UMCS_MAST "
                         "WHERE MAST_IDNO = '#USER_ID#'")
        : QStringLiteral("SELECT replace(replace(replace(convert(varchar, getdate(), 120), '-',''), ':',''), ' ',''), "
                         "MAST_MOBC, MAST_MOLS FROM UMCS_MAST WHERE MAST_IDNO = '#USER_ID#'");
    return {sql, QStringLiteral("#USER_ID#"), userId};
}

QDateTime serverTime(const QString &dbTime)
{
    const QDateTime t = QDateTime::fromString(dbTime, QLatin1String(kStampFormat));
    // Anything but a valid 14-character stamp ends the check through the error guard as a type
    // mismatch.
    if (dbTime.size() != 14 || !t.isValid())
        throw RuntimeError::typeMismatch();
    return t;
}

struct QrFields {
    QString userId, issueNo, time;
};

QrFields qrFields(const QString &plain)
{
    // Splitting an empty text still gives one field, so empty is mapped to no fields and reaches
    // the same subscript error; the fields used are the third, fourth and fifth.
    const QStringList f = plain.isEmpty() ? QStringList() : plain.split(u',');
    if (f.size() < 5)
        throw RuntimeError::subscriptOutOfRange();
    return {f[2], f[3], f[4]};
}

QString verdict(Context &ctx, const QrFields &qr, const SqlRows &card, const QString &plain, const QString &interval)
{
    const QString dbTime = text::trim(card.text(0, 0));
    trace(ctx, QStringLiteral("ZedoriMobileCheckByKtfDB: DecryptStr=[") + plain + QStringLiteral("], NowTime=[") + dbTime
                   + QStringLiteral("], Interval=[") + interval + u']');
    const QDateTime now = serverTime(dbTime);
    // The checks run in a fixed order, so a code that is both late and lost reports only "TIME
    // EXCEED QR"; issue numbers compare as numbers, not as text.
    if (!stampInWindow(qr.time, now, intervalSeconds(interval), StampWindow::BothSides))
        return QStringLiteral("TIME EXCEED QR");
    if (text::number(card.text(1, 0)) != text::number(qr.issueNo))
        return QStringLiteral("INCORRECT ISSUED QR");
    if (text::trim(card.text(2, 0)) == u"1")
        return QStringLiteral("LOST QR");
    return {};
}

} // namespace

QString GetMobileDbData(Context &ctx, const QString &qrCode, QrTable table, const QString &site)
{
    // Starting from the code itself keeps it as the result when the lookup throws.
    QString result = qrCode;
    runGuarded(ctx, QStringLiteral("MobGetKtfDBData"), [&] {
        const std::optional<QString> user = qrTableUser(ctx, ctx.settings.DSN2, qrCode, table);
        const QString outcome = user ? QStringLiteral(" 학번 획득 성공 [") : QStringLiteral(" 학번 획득 실패 [");
        trace(ctx, QStringLiteral("GetMobileDbData: ") + text::left(site, 2) + outcome + qrCode + u']');
        result = user.value_or(QStringLiteral("INVALID DATA"));
    });
    return result;
}

MobileCardCheck ZedoriMobileCheckByDB(Context &ctx, const QString &qrCode, const QString &dbKind)
{
    // A MOBILE_CHECK that is not positive falls back to a 60-second window.
    const QString interval = text::number(ctx.settings.MOBILE_CHECK) > 0 ? ctx.settings.MOBILE_CHECK : QStringLiteral("60");
    MobileCardCheck check;
    check.failed = !runGuarded(ctx, ErrorLine(QStringLiteral("ZedoriMobileCheckByDB:"), QString()), [&] {
        const QString plain = DecryptQrCode(ctx, qrCode);
        const QrFields qr = qrFields(plain);
        // Set before the query, so a later error still reports the user ID.
        check.userId = qr.userId;
        const SqlRows card = RUN_SQL_DSN(ctx, ctx.settings.DSN2, mobileCardQuery(dbKind, qr.userId), -1);
        if (card.isEmpty()) {
            trace(ctx, QStringLiteral("ZedoriMobileCheckByDB QR코드로 학번획득 실패 QR=[") + plain + u']');
            check.verdict = QStringLiteral("UN REGISTERED ID");
            return;
        }
        check.verdict = verdict(ctx, qr, card, plain, interval);
    });
    return check;
}

TimeCheck timedQrToId(Normalization &n, StampPlace place)
{
    // CR is dropped and the text trimmed first, so the stamp's place is counted in the cleaned
    // read and the lookup sees the same text.
    n.input = text::trim(text::remove(n.input, ctl::CR));
    const TimeCheck check = MobTimeCheck(n.ctx, n.input, n.ctx.settings.MOBILE_CHECK, StampWindow::BothSides, place);
    if (check.ok)
        n.input = GetMobileDbData(n.ctx, n.input, QrTable::IdCardQr, n.site);
    return check;
}
