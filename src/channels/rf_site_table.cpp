#include "channels/rf_site_table.h"

#include "channels/delivery.h"
#include "channels/rf_frame_rules.h"
#include "channels/rf_key_exchange.h"
#include "channels/rf_site_db.h"
#include "core/text_ops.h"
#include "startup/write_log.h"

using namespace rfchar;
using End = FrameSpec::End;

namespace {

// A reader whose frame never ends is read for 1000 empty polls (원광: 2000, and such a read
// counts as no frame at all).
const FrameSpec byEtx{End::Etx, 1000};
const FrameSpec byCr{End::Cr, 1000};
const FrameSpec byCrOrEtx{End::CrOrEtx, 1000};
const FrameSpec byCrOrEtxHex{End::CrOrEtx, 1000, 0, true};
// 전주's frames begin with STX and its rule reads fixed positions: a longer poll keeps its
// bytes up to the next STX, so a stray byte never becomes the head of the next frame.
const FrameSpec by100BytesHex{End::AtLeast, 1000, 100, true, false, FrameSpec::Trailer::UntilStx};
const FrameSpec byEtxWonkwang{End::Etx, 2000, 0, false, true};
// zu cuts at the read's last ETX and KD tells its frames apart by the read's length with what
// follows the ETX: their reads keep every byte that came with the end, up to a next STX.
const FrameSpec byEtxWithTail{End::Etx, 1000, 0, false, false, FrameSpec::Trailer::UntilStx};
const FrameSpec byCrOrEtxHexWithTail{End::CrOrEtx, 1000, 0, true, false, FrameSpec::Trailer::UntilStx};

// Tried top to bottom. The rows' prefixes do not overlap, so only the last row, which takes
// every site, depends on its place (test_rf_channel checks that no row is hidden).
// clang-format off
const RfRow kRfRows[] = {
    // name      match                                  frame           rule          variant
    {"zu",       {{"zu"}, {"zuvo"}},                    byEtxWithTail,  zuRule},          // zuvo is not zu: generic rule with its call
    {"03",       {{"03"}},                              byEtx,          rule03},
    {"미니",     {{"미니"}},                            byEtx,          miniRule},
    {"0D",       {{"0D"}},                              byCr,           rule0D},
    {"성남",     {{"성남"}},                            byCr,           seongnamRule},
    {"vu",       {{"vu"}, {"vuvu"}},                    byEtx,          nullptr,      {{"vu대학"}}, vuUniversityRule},
                 // the other vu sites have no RF rule (their port is not read); vuvu is not vu: generic rule
    {"zo",       {{"zo"}},                              byEtx,          zoRule},
    {"전주",     {{"전주"}},                            by100BytesHex,  jeonjuRule},
    {"원광",     {{"원광"}},                            byEtxWonkwang,  wonkwangRule},
    {"한세",     {{"한세"}},                            byCrOrEtx,      hanseRule},
    {"서울",     {{"서울", "dizi", "zera", "zare"}},    byCrOrEtx,      seoulRule,    {{"zare"}},   zareRule},
                 // dizi, zera and zare are 서울 sites under other names; zare normalizes instead
    {"KD",       {{"KD"}},                              byCrOrEtxHexWithTail, kdRule},
    {"광운",     {{"광운"}},                            byCrOrEtxHex,   kwangwoonRule},
    {"generic",  SiteMatch::any(),                      byCrOrEtxHex,   genericRule},
};

// What the generic rule hands the site normalization as its third text.
enum class RawRead { Empty, HexDump };
struct GenericCall {
    SiteMatch match;
    RawRead raw;
};
// The sites of the generic rule that normalize their reads; the others deliver them cleaned.
const GenericCall kGenericCalls[] = {
    {{{"을지", "dida", "zuvo", "viru"}},  RawRead::Empty},   // viru is the 을지 site renamed
    {{{"vevo"}},                          RawRead::HexDump},
};
// clang-format on

} // namespace

std::span<const RfRow> rfSiteRows()
{
    return kRfRows;
}

QString zareRule(const RfRead &r)
{
    traceBefore(r, r.frame.text);
    const QString b = r.normalize(r.frame.text);
    traceAfter(r, b);
    return b;
}

QString kwangwoonRule(const RfRead &r)
{
    traceBefore(r, r.frame.text);
    traceSiteBuffer(r, "Before", r.frame.text);
    const QString b = r.normalize(r.frame.text);
    traceSiteBuffer(r, "After", b);
    return b;
}

QString genericRule(const RfRead &r)
{
    QString b = r.frame.text;
    trace(r.ctx, QStringLiteral("Before RF buff=[") + b + u']');
    if (const GenericCall *call = siteRow(kGenericCalls, r.ctx.settings.LIB_NAME))
        b = r.normalize(b, call->raw == RawRead::HexDump ? r.frame.hex : QString());
    if (r.ctx.settings.PORT_FORWARD_YN == QLatin1String("Y")) {
        ForwardToPort(r.forwardPort, b, r.ctx.codec);
        return {};
    }
    b = text::remove(b, {kSoh, kStx, kEtx, kNul, kCr, kLf});
    trace(r.ctx, QStringLiteral("After RF buff=[") + b + u']');
    return b;
}
