/*
 * Turns a raw read (card, RF card, mobile QR or mobile ID) into the text each site passes on: a
 * user ID, a refusal message or a locker answer. Each rules function first strips control
 * characters and cuts fields by input type. It may fill the shared UserRecord, check a QR's time
 * stamp, map a QR to an ID through a site table, or run the card-check procedure on DSN1. n.input
 * is rewritten step by step, and most paths return it.
 */
#include "identify/db_rules.h"

#include "core/byte_text.h"
#include "core/site_match.h"
#include "core/text_ops.h"
#include "db/dodiva_proc.h"
#include "identify/dodiva_decrypt.h"
#include "identify/locker_outcome.h"
#include "identify/mobile_db_checks.h"
#include "identify/time_check.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace {

// Control characters (STX, ETX, LF, CR, NUL) and a space, as one-character texts for text::remove.
const QString kStx(QChar(2)), kEtx(QChar(3)), kLf(QChar(10)), kCr(QChar(13)), kNul(QChar(0)), kSpace(QChar(32));

bool lockerMode(const Context &ctx) { return ctx.settings.S_LOCKER_YN == u"Y"; }

// The last two characters, trimmed and read as a number: a read ending " 5" gives 5.
qint16 issueNo(const QString &text) { return text::toInt16(text::number(text::trim(text::right(text, 2)))); }

// The read's ID for the gate, or in locker mode the locker's answer for the record.
QString idOrLockerOutcome(Normalization &n)
{
    // In locker mode the ID is replaced by lockerOutcome's answer, which reads the record the
    // caller has already filled.
    if (lockerMode(n.ctx))
        n.input = lockerOutcome(n.ctx, n.record);
    return n.input;
}

// A QR within MOBILE_CHECK seconds of now, its stamp at `place`, mapped to its user ID by the
// QR table; the time check's verdict.
TimeCheck timedQrToId(Normalization &n, StampPlace place)
{
    n.input = text::trim(text::remove(n.input, kCr));
    const TimeCheck check = MobTimeCheck(n.ctx, n.input, n.ctx.settings.MOBILE_CHECK, StampWindow::BothSides, place);
    // Only a passing check swaps the QR for the user ID. On a failure, n.input keeps the cleaned
    // QR and callers return check.message.
    if (check.ok)
        n.input = GetMobileDbData(n.ctx, n.input, QrTable::IdCardQr, n.site);
    return check;
}

// Department 보건 reads carry one character more.
QString healthDepartmentCut(Normalization &n)
{
    const QString &dept = n.ctx.settings.DEPT_NAME;
    // Drops the last character of the read, so "12345" becomes "1234".
    if (!dept.isEmpty() && text::left(dept, 2) == u"보건")
        n.input = text::left(n.input, n.input.size() - 1);
    return n.input;
}

// The campuses whose card check differs: the computing centre runs the procedure under its own
// name and place code; one campus's database wakes with a plain statement.
const SiteMatch kDiziComputingCentre{{}, {}, {"rariruv", "dizi교전산"}};
const SiteMatch kDiziPlainProbe{{}, {}, {"dizi전산"}};

QString diziCardCheck(Normalization &n)
{
    const CardCheckSite site{n.site, kDiziComputingCentre.matches(n.site), kDiziPlainProbe.matches(n.site)};
    // When Dodiva_Proc returns false the rule gives "000000000000". Otherwise it gives the
    // database user ID the procedure filled in.
    return Dodiva_Proc(n.ctx, n.record, n.ctx.settings.DSN1, site) ? n.record.DbUserId : QStringLiteral("000000000000");
}

QString diziPlasticCard(Normalization &n)
{
    QString tmp = n.input;
    // Reads starting "7043" lose their leading characters before the fields are cut, and get card
    // kind 06 instead of 03.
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
    // Any status other than TR or SU is logged with the buffer, and the rule returns
    // "999999999999" without a card check.
    if (status != u"TR" && status != u"SU") {
        WriteLog(n.ctx, QStringLiteral("서울대 Dodiva 복호화 실패!!"));
        WriteLog(n.ctx, QStringLiteral("buff=[") + tmp + u']');
        return QStringLiteral("999999999999");
    }
    n.record.CardIssueDegree = text::substring(tmp, 47, 2);
    // The issue degree is cut from the hex text itself. The card ID comes from the decoded text,
    // with spaces and NULs removed.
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
    // Any input type other than RF card, card or mobile QR gives the empty text.
    if (!n.is(InputType::MobileQr))
        return {};
    n.input = text::remove(n.input, kCr);
    const TimeCheck check = MobTimeCheck(n.ctx, n.input, n.ctx.settings.MOBILE_CHECK, StampWindow::BothSides,
                                         StampPlace::BeforeLastFive);
    // A failed time check gives "2|", the text from position 4 with its last 19 characters cut,
    // '^' and the check's message. It also sets withoutExitLine.
    if (!check.ok) {
        const QString r = text::substring(n.input, 4);
        n.withoutExitLine = true;
        return QStringLiteral("2|") + text::trim(text::left(r, r.size() - 19)) + u'^' + check.message;
    }
    n.input = GetMobileDbData(n.ctx, n.input, QrTable::IdCardQr, n.site);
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
        // A failed check returns its message at once, so the department cut is skipped.
        const TimeCheck check = timedQrToId(n, StampPlace::Whole);
        if (!check.ok)
            return check.message;
    } else {
        // STX, ETX and LF are removed and the text is trimmed, then CR is removed and the text is
        // trimmed again.
        n.input = text::trim(text::remove(n.input, {kStx, kEtx, kLf}));
        n.input = text::trim(text::remove(n.input, kCr));
    }
    return healthDepartmentCut(n);
}

QString dizu(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return n.input;
    const TimeCheck check = timedQrToId(n, StampPlace::BeforeLastFive);
    return check.ok ? n.input : check.message;
}

QString zavo(Normalization &n)
{
    n.input = text::remove(n.input, {kStx, kEtx});
    // STX and ETX are stripped from every read, but only a mobile ID is mapped through the user
    // view table.
    if (n.is(InputType::MobileId))
        n.input = GetMobileDbData(n.ctx, n.input, QrTable::UserView, n.site);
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
    // Keeps only ASCII letters and digits of the QR.
    for (QChar c : n.input)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            tmp += c;
    const MobileCardCheck check = ZedoriMobileCheckByDB(n.ctx, tmp, QStringLiteral("S"));
    // A failed check gives the empty text. A refused QR gives its verdict in place of the user ID.
    n.input = check.failed ? QString() : check.userId;
    if (!check.failed && !check.verdict.isEmpty()) {
        WriteLog(n.ctx, QStringLiteral("GetNomalizeString: QR refused [") + check.verdict + QStringLiteral("], ID=[")
                            + check.userId + u']');
        n.input = check.verdict;
    }
    return n.input;
}

QString dizi(Normalization &n)
{
    return n.is(InputType::MobileQr) ? diziMobileCard(n) : diziPlasticCard(n);
}

QString vuvu(Normalization &n)
{
    // A card only loses its CRs. A mobile ID is mapped through the ID card QR table. Other reads
    // pass unchanged.
    if (n.is(InputType::Card))
        return text::remove(n.input, kCr);
    if (n.is(InputType::MobileId))
        return GetMobileDbData(n.ctx, text::remove(n.input, kCr), QrTable::IdCardQr, n.site);
    return n.input;
}

} // namespace rules
