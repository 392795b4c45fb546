// The site tables of the three readers and of the site normalization. Each is read top to
// bottom and the first row whose match takes LIB_NAME wins; a site's own behaviour lives in
// its file (sites/<site>.cpp), and this file only says which sites take which rule.
// test_site_registry checks that no row is hidden by an earlier one and that docs/sites.md
// says what these tables do.
#include "sites/registry.h"

#include "core/text_ops.h"
#include "sites/site_rules.h"
#include "startup/settings.h"

using End = FrameSpec::End;

namespace {

// Reads that never end are taken after this many empty polls (원광: 2000, and such a read
// counts as no frame at all). 전주's frames begin with STX and its rule reads fixed positions:
// a longer poll keeps its bytes up to the next STX, so a stray byte never becomes the head of
// the next frame. zu cuts at the read's last ETX and KD tells its frames apart by the read's
// length with what follows the ETX: their reads keep every byte that came with the end.
const FrameSpec byEtx{End::Etx, 1000};
const FrameSpec byEtxLong{End::Etx, 3000};
const FrameSpec byEtxLongHex{End::Etx, 3000, 0, true};
const FrameSpec byCr{End::Cr, 1000};
const FrameSpec byCrOrEtx{End::CrOrEtx, 1000};
const FrameSpec byCrOrEtxHex{End::CrOrEtx, 1000, 0, true};
const FrameSpec by100BytesHex{End::AtLeast, 1000, 100, true, false, FrameSpec::Trailer::UntilStx};
const FrameSpec byEtxWonkwang{End::Etx, 2000, 0, false, true};
const FrameSpec byEtxWithTail{End::Etx, 1000, 0, false, false, FrameSpec::Trailer::UntilStx};
const FrameSpec byCrOrEtxHexWithTail{End::CrOrEtx, 1000, 0, true, false, FrameSpec::Trailer::UntilStx};
const FrameSpec byEtxHex{End::Etx, 1000, 0, true};

// clang-format off
const Route kBarcodeRoutes[] = {
    // name       match                 frame         rule
    {"dizi",      {{"dizi"}},           byEtxHex,     &seoul::diziBarcode},
    {"zera",      {{"zera"}},           byEtxLongHex, &seoul::zeraBarcode},
    {"dida",      {{"dida"}},           byEtxLongHex, &dida::barcode},
    {"duze",      {{"duze"}},           byEtxLongHex, &duze::barcode},
    {"우석",      {{"우석"}},           byEtxLongHex, &wooseok::barcode},
    {"generic",   SiteMatch::any(),     byEtxLongHex, &generic::barcode},
};

// The sites with a mobile rule of their own come first; the sites after them hand the read to
// their normalization with an input type the read shows. The vu row leaves out names that
// begin with vuvu: that site is not vu.
const Route kMobileRoutes[] = {
    // name       match                 frame         rule
    {"zo",        {{"zo"}},             byEtxLong,    &zo::mobile},
    {"vu",        {{"vu"}, {"vuvu"}},   byEtx,        &vu::mobile},
    {"원광",      {{"원광"}},           byEtxHex,     &wonkwang::mobile},
    {"덕성",      {{"덕성"}},           byEtxLongHex, &deokseong::mobile},
    {"한세",      {{"한세"}},           byEtx,        &hanse::mobile},
    {"세명",      {{"세명"}},           byEtxLongHex, &semyung::mobile},
    {"서강",      {{"서강"}},           byEtxLongHex, &sogang::mobile},
    {"세종",      {{"세종"}},           byEtxLongHex, &sejong::mobile},
    {"KD",        {{"KD"}},             byEtxLongHex, &kd::mobile},
    {"전주",      {{"전주"}},           byEtxLongHex, &jeonju::mobile},
    {"카보",      {{"카보"}},           byEtxLong,    &kabo::mobile},
    {"zera",      {{"zera"}},           byEtxLongHex, &seoul::zeraMobile},
    {"zare",      {{"zare"}},           byEtxLongHex, &seoul::zareMobile},
    {"dida",      {{"dida"}},           byEtxLongHex, &dida::mobile},
    {"dizu",      {{"dizu"}},           byEtxLongHex, &dizu::mobile},
    {"zu대학",    {{"zu대학"}},         byEtxLongHex, &zu::universityMobile},
    {"dovu",      {{"dovu"}},           byEtxLongHex, &dovu::mobile},
    {"vaze",      {{"vaze"}},           byEtxLongHex, &vaze::mobile},
    {"dado",      {{"dado"}},           byEtxLongHex, &dado::mobile},
    {"davi",      {{"davi"}},           byEtxLongHex, &davi::mobile},
    {"vuvu",      {{"vuvu"}},           byEtxLongHex, &vuvu::mobile},
    {"zaza",      {{"zaza"}},           byEtxLongHex, &zaza::zazaMobile},
    {"rudo",      {{"rudo"}},           byEtxLongHex, &zaza::rudoMobile},
    {"generic",   SiteMatch::any(),     byEtxLongHex, &generic::mobile},
};

// vu대학 must come before vu, and zare before 서울: the later rows take their names too. The
// other vu sites have no RF rule (their port is not read); vuvu and zuvo are not vu and zu.
// dizi, zera and zare are 서울 sites under other names.
const Route kRfRoutes[] = {
    // name       match                                frame                 rule
    {"zu",        {{"zu"}, {"zuvo"}},                  byEtxWithTail,        &zu::rf},
    {"03",        {{"03"}},                            byEtx,                &site03::rf},
    {"미니",      {{"미니"}},                          byEtx,                &mini::rf},
    {"0D",        {{"0D"}},                            byCr,                 &site0d::rf},
    {"성남",      {{"성남"}},                          byCr,                 &seongnam::rf},
    {"vu대학",    {{"vu대학"}},                        byEtx,                &vu::universityRf},
    {"vu",        {{"vu"}, {"vuvu"}},                  byEtx,                nullptr},
    {"zo",        {{"zo"}},                            byEtx,                &zo::rf},
    {"전주",      {{"전주"}},                          by100BytesHex,        &jeonju::rf},
    {"원광",      {{"원광"}},                          byEtxWonkwang,        &wonkwang::rf},
    {"한세",      {{"한세"}},                          byCrOrEtx,            &hanse::rf},
    {"zare",      {{"zare"}},                          byCrOrEtx,            &seoul::zareRf},
    {"서울",      {{"서울", "dizi", "zera"}},          byCrOrEtx,            &seoul::rf},
    {"KD",        {{"KD"}},                            byCrOrEtxHexWithTail, &kd::rf},
    {"광운",      {{"광운"}},                          byCrOrEtxHex,         &kwangwoon::rf},
    {"을지",      {{"을지", "viru"}},                  byCrOrEtxHex,         &eulji::rf},
    {"dida",      {{"dida"}},                          byCrOrEtxHex,         &dida::rf},
    {"zuvo",      {{"zuvo"}},                          byCrOrEtxHex,         &zuvo::rf},
    {"vevo",      {{"vevo"}},                          byCrOrEtxHex,         &vevo::rf},
    {"generic",   SiteMatch::any(),                    byCrOrEtxHex,         &generic::rf},
};

// Compared with the first four characters of the site name.
const NormalizationRoute kNormalizationRoutes[] = {
    // name       match                 rule
    {"vodo",      {{"vodo"}},           vodo::normalize},
    {"viru",      {{"viru"}},           eulji::viruNormalize},
    {"zera",      {{"zera"}},           seoul::zeraNormalize},
    {"dida",      {{"dida"}},           dida::normalize},
    {"zare",      {{"zare"}},           seoul::zareNormalize},
    {"dizu",      {{"dizu"}},           dizu::normalize},
    {"zu대학",    {{"zu대학"}},         zu::universityNormalize},
    {"zuvo",      {{"zuvo"}},           zuvo::normalize},
    {"zavo",      {{"zavo"}},           zavo::normalize},
    {"zo대학",    {{"zo대학"}},         zo::universityNormalize},
    {"duze",      {{"duze"}},           duze::normalize},
    {"dovu",      {{"dovu"}},           dovu::normalize},
    {"vaze",      {{"vaze"}},           vaze::normalize},
    {"dizi",      {{"dizi"}},           seoul::diziNormalize},
    {"dado",      {{"dado"}},           dado::normalize},
    {"davi",      {{"davi"}},           davi::normalize},
    {"vuvu",      {{"vuvu"}},           vuvu::normalize},
    {"zaza",      {{"zaza", "rudo"}},   zaza::normalize},   // rudo asks the same kind of service
    {"vevo",      {{"vevo"}},           vevo::normalize},
    {"generic",   SiteMatch::any(),     generic::normalize},
};
// clang-format on

} // namespace

std::span<const Route> barcodeRoutes() { return kBarcodeRoutes; }
std::span<const Route> mobileRoutes() { return kMobileRoutes; }
std::span<const Route> rfRoutes() { return kRfRoutes; }

const Route &routeFor(std::span<const Route> routes, const Settings &settings)
{
    return *siteRow(routes, settings.LIB_NAME);
}

std::span<const NormalizationRoute> normalizationRoutes() { return kNormalizationRoutes; }

const NormalizationRoute &normalizationFor(const Settings &settings)
{
    const QString &site = settings.LIB_NAME;
    return *siteRow(kNormalizationRoutes, text::trim(site).size() >= 4 ? text::left(site, 4) : QString());
}
