/*
 * Checks time-limited QR reads from site readers and maps accepted codes to user IDs through a
 * one-value query. Each check cleans the framed read of STX, ETX or line ends, tests the code's
 * stamp against ctx.clock, and only then queries DSN1; a code missing from the table is logged and
 * becomes a rejection verdict.
 */
#include "identify/mobile_qr_table.h"

#include "core/control_chars.h"
#include "core/text_ops.h"
#include "db/run_sql_dsn.h"
#include "identify/time_check.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace {

const QString kTimeOver = QStringLiteral("TIME OVER");
const QString kInvalidQr = QStringLiteral("INVALID QR");
const QString kFailPrefix = QStringLiteral("comReadMobile_OnComm: ");

// The text before the first ETX. A read that ended by the poll limit has none and cannot be
// cut: the position 0 - 1 is refused as an invalid argument, which ends the read.
QString beforeFirstEtx(const QString &buffer)
{
    // text::find counts from 1 and gives 0 when absent: for "AB" + ETX it gives 3, and the left 2
    // characters, "AB", remain.
    return text::left(buffer, text::find(buffer, ctl::ETX) - 1);
}

// A card or barcode read at a QR site: doubled ETX made single, STX gone, cut at the ETX.
QString cleanedCardRead(QString buffer)
{
    buffer.replace(QString(2, ctl::ETX), QString(ctl::ETX));
    return beforeFirstEtx(text::remove(buffer, QString(ctl::STX)));
}

// Whether the moment a marked code is valid until, characters 19 to 32, has passed.
bool expired(const Context &ctx, const QString &code)
{
    // A zero-width, past-only window accepts a stamp not earlier than now; failing it means the
    // valid-until moment has passed.
    return !stampInWindow(text::substring(code, 19, 14), ctx.clock->now(), 0, StampWindow::PastOnly);
}

Verdict userOrRejection(Context &ctx, const QString &code, const QString &failLine, const QString &rejection)
{
    // Uses the default table IDCARD_QR of DSN1.
    if (const std::optional<QString> user = qrTableUser(ctx, ctx.settings.DSN1, code))
        return Verdict::id(*user);
    WriteLog(ctx, failLine + code + u']');
    return Verdict::rejection(rejection);
}

QString notInTableLine(const QrMarker &site)
{
    return kFailPrefix + QString::fromUtf8(site.logName) + QStringLiteral(" QR값으로 학번 획득실패 [");
}

void step(Context &ctx, int number)
{
    trace(ctx, QStringLiteral("--> Check Step %1]").arg(number));
}

} // namespace

std::optional<QString> qrTableUser(Context &ctx, const QString &connection, const QString &code, QrTable table)
{
    const QString sql = table == QrTable::UserView
        ? QStringLiteral("SELECT BARCODE_NO FROM VW_USERINFO_ETC2 WHERE QR_CODE = '#QRCODE#'")
        : QStringLiteral("SELECT PID FROM IDCARD_QR WHERE QR_CODE = '#QRCODE#'");
    const SqlRows rows = RUN_SQL_DSN(ctx, connection, SqlQuery{sql, QStringLiteral("#QRCODE#"), code}, -1);
    if (rows.isEmpty())
        return std::nullopt;
    return text::trim(rows.text(0, 0));
}

Verdict qrInTimeWindow(Context &ctx, const QString &buffer)
{
    QString code = cleanedCardRead(buffer);
    // Dropping the last character leaves a code whose final 14 characters are the stamp.
    code = text::left(code, code.size() - 1); // the reader's check character; none left is an error
    const bool timeless = code.startsWith(u'F');
    if (!timeless && !stampInWindow(text::right(code, 14), ctx.clock->now(), 180, StampWindow::BothSides))
        return Verdict::rejection(kTimeOver);
    return userOrRejection(ctx, code, kFailPrefix + QStringLiteral("덕성여대 QR값으로 ID 획득실패 ["),
                           QStringLiteral("INVALID ID"));
}

Verdict qrValidUntil(Context &ctx, const QString &buffer, const QrMarker &site)
{
    // STX plus a three-character marker such as "_SG" fills the first four characters; anything
    // else is treated as a plain card read.
    if (text::left(buffer, 4) != ctl::STX + QString::fromUtf8(site.marker))
        return Verdict::id(cleanedCardRead(buffer));
    // mid(1) drops only the STX, so the marker stays in the code that is looked up, and the stamp
    // positions count from it.
    const QString code = beforeFirstEtx(buffer.mid(1));
    if (expired(ctx, code))
        return Verdict::rejection(kTimeOver);
    return userOrRejection(ctx, code, notInTableLine(site), kInvalidQr);
}

Verdict qrValidUntilTraced(Context &ctx, QString buffer, const QrMarker &site)
{
    Verdict::Kind kind = Verdict::Kind::Id;
    step(ctx, 1);
    // All frame and line-end characters go at once, so the marker test can look at the very start
    // of the text.
    buffer = text::remove(buffer, {ctl::STX, ctl::ETX, ctl::CR, ctl::LF});
    if (buffer.startsWith(QString::fromUtf8(site.marker))) {
        step(ctx, 2);
        step(ctx, 3);
        if (expired(ctx, buffer)) {
            step(ctx, 5);
            buffer = kTimeOver;
            kind = Verdict::Kind::Rejection;
        } else {
            for (int n : {6, 7, 8, 9})
                step(ctx, n);
            const std::optional<QString> user = qrTableUser(ctx, ctx.settings.DSN1, buffer);
            step(ctx, 10);
            // Step 12 marks a code found in the table, 11 one that is not.
            step(ctx, user ? 12 : 11);
            if (!user)
                WriteLog(ctx, notInTableLine(site) + buffer + u']');
            buffer = user ? *user : kInvalidQr;
            // kind records whether buffer now holds an ID or a rejection text, since both travel
            // in the same string.
            kind = user ? Verdict::Kind::Id : Verdict::Kind::Rejection;
        }
    } else {
        step(ctx, 14);
        buffer = text::remove(buffer, QString(ctl::STX));
        step(ctx, 15);
    }
    step(ctx, 17);
    return kind == Verdict::Kind::Id ? Verdict::id(buffer) : Verdict::rejection(buffer);
}
