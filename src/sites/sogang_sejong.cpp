// 서강 and 세종: their mobile QR codes begin with STX and a site marker ("_SG", "_SJ") and
// hold the time they are valid until; the site database's QR table (IDCARD_QR) names their
// user. A read without the marker is a card read, handed on cleaned.
#include "identify/mobile_qr_table.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"

namespace {

struct QrSite {
    QrMarker marker;
    const char *beforeText; // the lines on the framed read
    const char *beforeHex;
};

constexpr QrSite kSogang{{"_SG", "서강대"}, "서강 before buff=[", "서강 :Comm[ before Hexbuff=["};
constexpr QrSite kSejong{{"_SJ", "세종대"}, "세종 before buff=[", "세종 :Comm[ before Hexbuff=["};

template <const QrSite &site>
void mobileDescribe(const SiteRead &r)
{
    traceValue(r.ctx, site.beforeText, r.frame.text);
    traceValue(r.ctx, site.beforeHex, r.frame.hex);
}

template <const QrSite &site>
Verdict mobileIdentify(const SiteRead &r, const Decoded &d)
{
    const Verdict verdict = qrValidUntil(r.ctx, d.text, site.marker);
    traceValue(r.ctx, "after buff=[", verdict.text);
    return verdict;
}

} // namespace

namespace sogang {
const ReaderRule mobile{mobileDescribe<kSogang>, generic::wholeRead, mobileIdentify<kSogang>};
}
namespace sejong {
const ReaderRule mobile{mobileDescribe<kSejong>, generic::wholeRead, mobileIdentify<kSejong>};
}
