// 한세. Its mobile IDs carry the time they were shown before the user ID (valid within
// MOBILE_CHECK seconds of now); its RF reader sends an 8-character serial number that the
// site database's HSBARCODE table turns into the user ID.
#include "sites/hanse.h"

#include "core/control_chars.h"
#include "core/text_ops.h"
#include "db/run_sql_dsn.h"
#include "identify/mobile_stamped_id.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace hanse {

namespace {

void mobileDescribe(const SiteRead &r) { traceValue(r.ctx, "before buff=[", r.frame.text); }

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const Verdict verdict = stampedMobileId(r.ctx, d.text);
    traceValue(r.ctx, "after buff=[", verdict.text);
    return verdict;
}

void rfDescribe(const SiteRead &r) { traceIfAny(r.ctx, "before buff=[", r.frame.text); }

// The serial number: from byte 3 up to the byte before the first ETX, trimmed.
Decoded rfDecode(const DecodeInput &in)
{
    const QString b = text::left(in.read.text, text::find(in.read.text, QString(ctl::ETX)) - 1);
    return {text::trim(text::substring(b, 3))};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    if (d.text.size() != 8)
        return Verdict::nothing();
    const QString id = Get_RfUserId(r.ctx, d.text);
    traceIfAny(r.ctx, "after buff=[", id);
    return Verdict::id(id);
}

} // namespace

const ReaderRule mobile{mobileDescribe, generic::wholeRead, mobileIdentify};
const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace hanse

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
