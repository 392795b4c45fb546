// 원광. Mobile IDs are confirmed by its web service. Its RF reader sends card frames (SI),
// checked against umcs_mast of the site database with the card's issue round, and USIM frames
// (DLE), looked up there without it; a read that never ends counts as no frame at all.
#include "identify/mobile_web_check.h"
#include "core/byte_text.h"
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "sites/generic.h"
#include "sites/site_db.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"
#include "web/web_settings.h"

namespace wonkwang {

namespace {

constexpr MobileWebSite kWeb{&clsHAKSA_BT::Mobile_WebProc_원광, webClientAddressWonkwang, "원광", true};

void mobileDescribe(const SiteRead &r)
{
    traceValue(r.ctx, "원광 before buff=[", r.frame.text);
    traceValue(r.ctx, "원광 :Comm[ before Hexbuff=[", r.frame.hex);
}

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    return Verdict::id(mobileWebCheck(r.ctx, d.text, kWeb));
}

const QString kCardSql = QStringLiteral("SELECT mast_idno, mast_isfg, mast_bacd, mast_dngb FROM umcs_mast"
                                        " WHERE mast_idno = '#MAST_IDNO#' ");
const QString kUsimSql = QStringLiteral("SELECT mast_idno, mast_isfg, mast_bacd, mast_dngb FROM umcs_mast"
                                        " WHERE mast_usim = '#MAST_IDNO#' And mast_usyn = 0 ");

// The user's ID from a umcs_mast row: eight-character numbers carry mast_dngb and the issue
// round after them, longer ones the round alone, shorter ones nothing.
QString userId(const SqlRows &rows)
{
    const QString id = userNumber(rows);
    const QString round = text::trim(rows.text(1, 0));
    if (id.size() < 8)
        return id;
    return id.size() == 8 ? id + text::trim(rows.text(3, 0)) + round : id + round;
}

Verdict card(const SiteRead &r, QString b)
{
    b = text::remove(b, {ctl::SI, ctl::NUL});
    const SqlRows rows = siteQuery(r, kCardSql, QStringLiteral("#MAST_IDNO#"), text::left(b, b.size() - 2));
    if (rows.isEmpty()) {
        trace(r.ctx, QStringLiteral("comReadRF_OnComm:RF로 학번 획득실패 [") + b + u']');
        r.steps.beep();
        return Verdict::nothing();
    }
    const double storedRound = text::number(u'0' + text::trim(rows.text(1, 0)));
    if (storedRound != text::number(text::right(b, 2))) {
        r.steps.beep();
        trace(r.ctx, QStringLiteral("comReadRF_OnComm:RF 인증 실패(회차), ID=[") + b + QStringLiteral("]-[") +
                         QString::number(storedRound) + u']');
        return Verdict::nothing();
    }
    b = userId(rows);
    trace(r.ctx, QStringLiteral("comReadRF_OnComm:RF 인증 성공, ID=[") + b + u']');
    return Verdict::id(b);
}

Verdict usim(const SiteRead &r, QString b)
{
    b = text::remove(b, {ctl::DLE, ctl::NUL});
    const SqlRows rows = siteQuery(r, kUsimSql, QStringLiteral("#MAST_IDNO#"), b);
    if (rows.isEmpty()) {
        trace(r.ctx, QStringLiteral("comReadRF_OnComm:USIM으로 학번 획득실패 [") + b + u']');
        r.steps.beep();
        return Verdict::nothing();
    }
    b = userId(rows);
    trace(r.ctx, QStringLiteral("comReadRF_OnComm:USIM 인증 성공, ID=[") + b + u']');
    return Verdict::id(b);
}

void rfDescribe(const SiteRead &r)
{
    if (r.frame.text.isEmpty())
        return;
    traceValue(r.ctx, "원광 :Comm[ before buff=[", r.frame.text);
    traceValue(r.ctx, "원광 :Comm[ before Hexbuff=[", BytesToHex(r.frame.bytes));
}

// From byte 3 up to the first ETX, without framing.
Decoded rfDecode(const DecodeInput &in)
{
    QString b = text::substring(in.read.text, 3);
    b = text::left(b, text::find(b, QString(ctl::ETX)));
    return {text::remove(b, {ctl::STX, ctl::ETX, ctl::CR, ctl::LF})};
}

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    if (d.text.startsWith(ctl::SI))
        return card(r, d.text);
    if (d.text.startsWith(ctl::DLE))
        return usim(r, d.text);
    r.steps.beep();
    return Verdict::nothing();
}

} // namespace

const ReaderRule mobile{mobileDescribe, generic::wholeRead, mobileIdentify};
const ReaderRule rf{rfDescribe, rfDecode, rfIdentify};

} // namespace wonkwang
