/*
 * Turns card serials and USIM identifiers from three sites' RF frames into user numbers. Zo card
 * numbers are only reformatted; the other reads are looked up in DSN1 through RUN_SQL_DSN, where
 * each query's placeholder is filled with text from the read. A lookup with no row gives an empty
 * result, which the channel does not deliver; zo and 원광 also beep. A NULL first field throws in zo
 * and 원광 but gives empty in Get_RfUserId.
 */
#include "channels/rf_site_db.h"

#include "channels/delivery.h"
#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "db/run_sql_dsn.h"
#include "startup/write_log.h"

using namespace rfchar;

namespace {

const QString kZoUsimSql =
    QStringLiteral("SELECT barcode_no FROM vw_gate Where mast_usim = '#MAST_USIM#' And mast_usyn ='0'");
const QString kWonkwangCardSql = QStringLiteral("SELECT mast_idno, mast_isfg, mast_bacd, mast_dngb FROM umcs_mast"
                                                " WHERE mast_idno = '#MAST_IDNO#' ");
const QString kWonkwangUsimSql = QStringLiteral("SELECT mast_idno, mast_isfg, mast_bacd, mast_dngb FROM umcs_mast"
                                                " WHERE mast_usim = '#MAST_IDNO#' And mast_usyn = 0 ");

SqlRows siteQuery(const RfRead &r, const QString &sql, const QString &placeholder, const QString &value)
{
    return RUN_SQL_DSN(r.ctx, r.ctx.settings.DSN1, SqlQuery{sql, placeholder, value}, -1);
}

// Field 0 of the first row, trimmed: the user's number. A NULL there is no number, and the
// read ends with an error instead of delivering an empty or made-up ID.
QString userNumber(const SqlRows &rows)
{
    if (rows.columns.value(0).isEmpty() || !rows.columns[0][0])
        throw RuntimeError::invalidUseOfNull();
    return text::trim(*rows.columns[0][0]);
}

// The frame's text from position 4 up to its first ETX.
QString afterHeader(const QString &frame)
{
    const QString b = text::substring(frame, 4);
    // Example: STX, B, one more byte, then 1234 and ETX gives 1234. The kind byte at position 2
    // goes with the header.
    return text::left(b, text::find(b, kEtx) - 1);
}

QString zoCard(const RfRead &r, QString b)
{
    b = text::trim(text::remove(b, {kSpace, kNul}));
    // A leading C becomes 8, so C5123 gives 85123. Other numbers are padded to an even length with
    // a leading 0, so 12345 gives 012345.
    if (b.startsWith(u'C'))
        return u'8' + text::substring(b, 2);
    const int odd = b.size() % 2;
    trace(r.ctx, (odd ? QStringLiteral("홀수 buff=[") : QStringLiteral("짝수 buff=[")) + QString::number(odd) + u']');
    return odd ? u'0' + b : b;
}

QString zoUsim(const RfRead &r, QString b)
{
    b = text::remove(b, {kSpace, kNul});
    // An identifier that is empty after stripping returns at once, with no query and no beep.
    if (b.isEmpty())
        return b;
    const SqlRows rows = siteQuery(r, kZoUsimSql, QStringLiteral("#MAST_USIM#"), b);
    if (rows.isEmpty()) {
        WriteLog(r.ctx, QStringLiteral("comReadRF_OnComm: zo USIM으로 학번 획득실패 [") + b + u']');
        r.delivery.Beep();
        return {};
    }
    b = userNumber(rows);
    WriteLog(r.ctx, QStringLiteral("comReadRF_OnComm: zo USIM으로 학번 획득성공 [") + b + u']');
    return b;
}

// The user's ID from a umcs_mast row: eight-character numbers carry mast_dngb and the issue
// round after them, longer ones the round alone, shorter ones nothing.
QString wonkwangId(const SqlRows &rows)
{
    const QString id = userNumber(rows);
    const QString round = text::trim(rows.text(1, 0));
    if (id.size() < 8)
        return id;
    // Example: number 20231234 with mast_dngb A and round 2 gives 20231234A2. Number 202312345
    // with round 2 gives 2023123452. Number 1234567 stays as it is.
    return id.size() == 8 ? id + text::trim(rows.text(3, 0)) + round : id + round;
}

QString wonkwangCard(const RfRead &r, QString b)
{
    b = text::remove(b, {kSi, kNul});
    // The last two characters are the issue round, so only the text before them is queried. For
    // 1234567801, the query uses 12345678 and 01 is the round.
    const SqlRows rows = siteQuery(r, kWonkwangCardSql, QStringLiteral("#MAST_IDNO#"), text::left(b, b.size() - 2));
    if (rows.isEmpty()) {
        trace(r.ctx, QStringLiteral("comReadRF_OnComm:RF로 학번 획득실패 [") + b + u']');
        r.delivery.Beep();
        return {};
    }
    // Prefixing 0 lets an empty stored round compare as 0. Both sides are compared as numbers, so
    // a stored 1 matches a read 01.
    const double storedRound = text::number(u'0' + text::trim(rows.text(1, 0)));
    if (storedRound != text::number(text::right(b, 2))) {
        r.delivery.Beep();
        trace(r.ctx, QStringLiteral("comReadRF_OnComm:RF 인증 실패(회차), ID=[") + b + QStringLiteral("]-[") +
                         QString::number(storedRound) + u']');
        return {};
    }
    b = wonkwangId(rows);
    trace(r.ctx, QStringLiteral("comReadRF_OnComm:RF 인증 성공, ID=[") + b + u']');
    return b;
}

QString wonkwangUsim(const RfRead &r, QString b)
{
    b = text::remove(b, {kDle, kNul});
    const SqlRows rows = siteQuery(r, kWonkwangUsimSql, QStringLiteral("#MAST_IDNO#"), b);
    if (rows.isEmpty()) {
        trace(r.ctx, QStringLiteral("comReadRF_OnComm:USIM으로 학번 획득실패 [") + b + u']');
        r.delivery.Beep();
        return {};
    }
    b = wonkwangId(rows);
    trace(r.ctx, QStringLiteral("comReadRF_OnComm:USIM 인증 성공, ID=[") + b + u']');
    return b;
}

} // namespace

QString zoRule(const RfRead &r)
{
    traceBefore(r, r.frame.text);
    const QString kind = text::substring(r.frame.text, 2, 1);
    QString b;
    if (kind == QLatin1String("B") || kind == QLatin1String("@"))
        b = zoCard(r, afterHeader(r.frame.text));
    else if (kind == QLatin1String("A"))
        b = zoUsim(r, afterHeader(r.frame.text));
    traceAfter(r, b);
    return b;
}

QString wonkwangRule(const RfRead &r)
{
    if (!r.frame.text.isEmpty()) {
        trace(r.ctx, QStringLiteral("원광 :Comm[ before buff=[") + r.frame.text + u']');
        trace(r.ctx, QStringLiteral("원광 :Comm[ before Hexbuff=[") + BytesToHex(r.frame.bytes) + u']');
    }
    // Drops the first two characters, then cuts just after the first ETX, keeping it; the remove
    // call strips it along with STX, CR and LF. A frame without an ETX leaves nothing and ends in
    // the beep below.
    QString b = text::substring(r.frame.text, 3);
    b = text::left(b, text::find(b, kEtx));
    b = text::remove(b, {kStx, kEtx, kCr, kLf});
    // The first remaining character chooses the path: SI for a card, DLE for a USIM. Each path
    // strips its own marker before the lookup.
    if (b.startsWith(kSi))
        return wonkwangCard(r, b);
    if (b.startsWith(kDle))
        return wonkwangUsim(r, b);
    r.delivery.Beep();
    return {};
}

QString hanseRule(const RfRead &r)
{
    traceBefore(r, r.frame.text);
    // Keeps the text before ETX and drops the first two characters. Only a trimmed serial of
    // exactly 8 characters reaches the database; any other length returns empty without a beep.
    QString b = text::left(r.frame.text, text::find(r.frame.text, kEtx) - 1);
    b = text::trim(text::substring(b, 3));
    if (b.size() != 8)
        return {};
    b = Get_RfUserId(r.ctx, b);
    traceAfter(r, b);
    return b;
}

QString Get_RfUserId(Context &ctx, const QString &serialNumber)
{
    const SqlQuery query{QStringLiteral("Select USERID, HSBARCODE From HSBARCODE Where RFID = '#RFID#'"),
                         QStringLiteral("#RFID#"), serialNumber};
    const SqlRows rows = RUN_SQL_DSN(ctx, ctx.settings.DSN1, query, -1);
    if (rows.isEmpty()) {
        WriteLog(ctx, QStringLiteral("Get_RfUserId: RFSerial 값으로 학번 획득실패 [") + serialNumber + u']');
        return {};
    }
    if (!rows.columns[0][0]) // a NULL user ID names nobody
        return {};
    const QString id = text::trim(*rows.columns[0][0]);
    WriteLog(ctx, QStringLiteral("Get_RfUserId: RFSerial 값으로 학번 획득성공 [") + id + u']');
    return id;
}
