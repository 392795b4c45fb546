#include "identify/db_rules.h"

#include "core/byte_text.h"
#include "core/text_ops.h"
#include "db/dodiva_proc.h"
#include "identify/dodiva_decrypt.h"
#include "identify/locker_outcome.h"
#include "identify/mob_time_check.h"
#include "identify/mobile_db_checks.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace {

const QString kStx(QChar(2)), kEtx(QChar(3)), kLf(QChar(10)), kCr(QChar(13)), kNul(QChar(0)), kSpace(QChar(32));

bool lockerMode(const Context &ctx) { return ctx.settings.S_LOCKER_YN == u"Y"; }

qint16 issueNo(const QString &text) { return text::toInt16(text::number(text::trim(text::right(text, 2)))); }

// The read's ID for the gate, or in locker mode the locker's answer for the record.
QString idOrLockerOutcome(Normalization &n)
{
    if (lockerMode(n.ctx))
        n.input = lockerOutcome(n.ctx, n.record);
    return n.input;
}

// A QR within MOBILE_CHECK seconds of now, mapped to its user ID by the QR table; false
// with the time-check message when the QR is too old.
bool timedQrToId(Normalization &n)
{
    n.input = text::trim(text::remove(n.input, kCr));
    if (!MobTimeCheck(n.ctx, n.input, n.ctx.settings.MOBILE_CHECK, false))
        return false;
    n.input = GetMobileDbData(n.ctx, n.input);
    return true;
}

// Department 보건 reads carry one character more.
QString healthDepartmentCut(Normalization &n)
{
    const QString &dept = n.ctx.settings.DEPT_NAME;
    if (!dept.isEmpty() && text::left(dept, 2) == u"보건")
        n.input = text::left(n.input, n.input.size() - 1);
    return n.input;
}

QString diziCardCheck(Normalization &n)
{
    return Dodiva_Proc(n.ctx, n.record, n.ctx.settings.DSN1) ? n.record.DbUserId : QStringLiteral("000000000000");
}

QString diziPlasticCard(Normalization &n)
{
    QString tmp = n.input;
    const bool issuedBy7043 = text::left(tmp, 4) == u"7043";
    if (issuedBy7043)
        tmp = text::substring(tmp, 6);
    n.record.CardKind = issuedBy7043 ? QStringLiteral("06") : QStringLiteral("03");
    n.record.CardIssueDegree = text::left(tmp, 2);
    n.record.CardIdNo = text::substring(tmp, 3, 13);
    return diziCardCheck(n);
}

QString diziMobileCard(Normalization &n)
{
    QString tmp = text::remove(n.input, {kStx, kEtx});
    const QString status = diziMobileStatus(n.ctx, tmp);
    if (status != u"TR" && status != u"SU") {
        WriteLog(n.ctx, QStringLiteral("서울대 Dodiva 복호화 실패!!"));
        WriteLog(n.ctx, QStringLiteral("buff=[") + tmp + u']');
        return QStringLiteral("999999999999");
    }
    n.record.CardIssueDegree = text::substring(tmp, 47, 2);
    tmp = text::remove(text::substring(HexToText(tmp), 9, 15), {kSpace, kNul});
    n.record.CardIdNo = tmp;
    n.record.CardKind = QStringLiteral("05");
    return diziCardCheck(n);
}

} // namespace

namespace rules {

QString dida(Normalization &n)
{
    if (n.is(InputType::RfCard)) {
        n.input = textBeforeEtx(n.input);
        n.record.UserId = text::substring(n.input, 7, 8);
        n.record.ReadIssueNo = issueNo(n.input);
        if (!lockerMode(n.ctx))
            n.input = text::substring(n.input, 7, 8) + text::trim(text::right(n.input, 2));
        return idOrLockerOutcome(n);
    }
    if (n.is(InputType::Card)) {
        n.input = text::trim(text::remove(n.input, {kCr, kLf}));
        n.record.UserId = text::left(n.input, n.input.size() - 2);
        n.record.ReadIssueNo = issueNo(n.input);
        return idOrLockerOutcome(n);
    }
    if (!n.is(InputType::MobileQr))
        return {};
    n.input = text::remove(n.input, kCr);
    if (!MobTimeCheck(n.ctx, n.input, n.ctx.settings.MOBILE_CHECK, false)) {
        const QString r = text::substring(n.input, 4);
        n.withoutExitLine = true;
        return QStringLiteral("2|") + text::trim(text::left(r, r.size() - 19)) + u'^' + n.ctx.TimeCheckMsg;
    }
    n.input = GetMobileDbData(n.ctx, n.input);
    n.record.UserId = n.input;
    n.record.ReadIssueNo = 99;
    return idOrLockerOutcome(n);
}

QString zare(Normalization &n)
{
    if (n.is(InputType::RfCard)) {
        n.input = textBeforeEtx(n.input);
        n.input = text::remove(text::substring(n.input, 4), {kNul, kSpace});
    } else if (n.is(InputType::MobileQr)) {
        if (!timedQrToId(n))
            return n.ctx.TimeCheckMsg;
    } else {
        n.input = text::trim(text::remove(n.input, {kStx, kEtx, kLf}));
        n.input = text::trim(text::remove(n.input, kCr));
    }
    return healthDepartmentCut(n);
}

QString dizu(Normalization &n)
{
    if (n.is(InputType::MobileQr) && !timedQrToId(n))
        return n.ctx.TimeCheckMsg;
    return n.input;
}

QString zavo(Normalization &n)
{
    n.input = text::remove(n.input, {kStx, kEtx});
    if (n.is(InputType::MobileId))
        n.input = GetMobileDbData(n.ctx, n.input);
    return n.input;
}

// An encrypted mobile card QR checked against the card record. A refused QR delivers the
// verdict instead of the ID, so a lost or superseded phone cannot open the gate; a check
// that fails on an error delivers nothing.
QString zoUniversity(Normalization &n)
{
    if (!n.is(InputType::MobileId))
        return n.input;
    QString tmp;
    for (QChar c : n.input)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            tmp += c;
    bool failed = false;
    const QString id = ZedoriMobileCheckByDB(n.ctx, tmp, QStringLiteral("S"), &failed);
    n.input = failed ? QString() : id;
    if (!failed && !n.ctx.MobileCheckMsg.isEmpty()) {
        WriteLog(n.ctx, QStringLiteral("GetNomalizeString: QR refused [") + n.ctx.MobileCheckMsg + QStringLiteral("], ID=[")
                            + id + u']');
        n.input = n.ctx.MobileCheckMsg;
    }
    return n.input;
}

QString dizi(Normalization &n)
{
    return n.is(InputType::MobileQr) ? diziMobileCard(n) : diziPlasticCard(n);
}

QString vuvu(Normalization &n)
{
    if (n.is(InputType::Card))
        return text::remove(n.input, kCr);
    if (n.is(InputType::MobileId))
        return GetMobileDbData(n.ctx, text::remove(n.input, kCr));
    return n.input;
}

} // namespace rules
