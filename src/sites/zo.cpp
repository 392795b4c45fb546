// zo and zo대학. zo's mobile IDs are confirmed by its web service; its RF reader sends card
// frames ("B" or "@" second), reformatted, and USIM frames ("A"), looked up in vw_gate of the
// site database. zo대학's QR codes are checked by its normalization.
// zo대학's normalization decrypts the QR and checks it against the card record UMCS_MAST.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/mobile_db_checks.h"
#include "identify/mobile_web_check.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_db.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"
#include "web/web_settings.h"

namespace zo {

namespace {

constexpr MobileWebSite kWeb{&clsHAKSA_BT::Mobile_WebProc, webClientAddress, "zo", false};

void mobileDescribe(const SiteRead &r) { traceValue(r.ctx, "zo before buff=[", r.frame.text); }

Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const QString result = mobileWebCheck(r.ctx, d.text, kWeb);
    traceValue(r.ctx, "after buff=[", result);
    return Verdict::id(result);
}

const QString kUsimSql =
    QStringLiteral("SELECT barcode_no FROM vw_gate Where mast_usim = '#MAST_USIM#' And mast_usyn ='0'");

// The frame's text from position 4 up to its first ETX.
QString afterHeader(const QString &frame)
{
    const QString b = text::substring(frame, 4);
    return text::left(b, text::find(b, QString(ctl::ETX)) - 1);
}

QString card(const SiteRead &r, QString b)
{
    b = text::trim(text::remove(b, {QStringLiteral(" "), ctl::NUL}));
    if (b.startsWith(u'C'))
        return u'8' + text::substring(b, 2);
    const int odd = b.size() % 2;
    trace(r.ctx, (odd ? QStringLiteral("홀수 buff=[") : QStringLiteral("짝수 buff=[")) + QString::number(odd) + u']');
    return odd ? u'0' + b : b;
}

QString usim(const SiteRead &r, QString b)
{
    b = text::remove(b, {QStringLiteral(" "), ctl::NUL});
    if (b.isEmpty())
        return b;
    const SqlRows rows = siteQuery(r, kUsimSql, QStringLiteral("#MAST_USIM#"), b);
    if (rows.isEmpty()) {
        WriteLog(r.ctx, QStringLiteral("comReadRF_OnComm: zo USIM으로 학번 획득실패 [") + b + u']');
        r.steps.beep();
        return {};
    }
    b = userNumber(rows);
    WriteLog(r.ctx, QStringLiteral("comReadRF_OnComm: zo USIM으로 학번 획득성공 [") + b + u']');
    return b;
}

void rfDescribe(const SiteRead &r) { traceIfAny(r.ctx, "before buff=[", r.frame.text); }

Verdict rfIdentify(const SiteRead &r, const Decoded &d)
{
    const QString kind = text::substring(d.text, 2, 1);
    QString b;
    if (kind == QLatin1String("B") || kind == QLatin1String("@"))
        b = card(r, afterHeader(d.text));
    else if (kind == QLatin1String("A"))
        b = usim(r, afterHeader(d.text));
    traceIfAny(r.ctx, "after buff=[", b);
    return Verdict::id(b);
}

} // namespace

const ReaderRule mobile{mobileDescribe, generic::wholeRead, mobileIdentify};
const ReaderRule rf{rfDescribe, generic::wholeRead, rfIdentify};

// An encrypted mobile card QR checked against the card record. A refused QR delivers the
// verdict instead of the ID, so a lost or superseded phone cannot open the gate; a check
// that fails on an error delivers nothing.
QString universityNormalize(Normalization &n)
{
    if (!n.is(InputType::MobileId))
        return n.input;
    QString tmp;
    for (QChar c : n.input)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            tmp += c;
    const MobileCardCheck check = ZedoriMobileCheckByDB(n.ctx, tmp, QStringLiteral("S"));
    n.input = check.failed ? QString() : check.userId;
    if (!check.failed && !check.verdict.isEmpty()) {
        WriteLog(n.ctx, QStringLiteral("GetNomalizeString: QR refused [") + check.verdict + QStringLiteral("], ID=[")
                            + check.userId + u']');
        n.input = check.verdict;
    }
    return n.input;
}

} // namespace zo
