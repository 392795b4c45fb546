// The RF channel at a site of every row of its table, the renamed sites included: any
// bytes, any chunking. The database rules find no data source and fail at once.
#include "channel_script.h"
#include "sites/registry.h"
#include "fuzz_target.h"

#include <set>

namespace {

const QStringList &rfSites()
{
    static const QStringList sites{
        QStringLiteral("zu대학"), QStringLiteral("zuvo"),   QStringLiteral("03"),   QStringLiteral("미니도서관"),
        QStringLiteral("0D"),     QStringLiteral("성남"),   QStringLiteral("vu대학"), QStringLiteral("vu"),
        QStringLiteral("vuvu"),   QStringLiteral("zo"),     QStringLiteral("전주"), QStringLiteral("원광대"),
        QStringLiteral("한세"),   QStringLiteral("서울대"), QStringLiteral("dizi"), QStringLiteral("zera"),
        QStringLiteral("zare"),   QStringLiteral("KD"),     QStringLiteral("광운"), QStringLiteral("을지"),
        QStringLiteral("dida"),   QStringLiteral("vevo"),   QStringLiteral("viru"), QStringLiteral("vodo"),
    };
    std::set<const Route *> rows;
    for (const QString &site : sites)
        rows.insert(siteRow(rfRoutes(), site));
    fuzzRequire(rows.size() == rfRoutes().size(), "the sites reach every row of the RF table");
    return sites;
}

} // namespace

GB_FUZZ_TARGET(rf_channel)
{
    static const QStringList &sites = rfSites();
    FuzzInput in(data, size);
    const ChannelScript script(in, sites);
    ChannelRig rig(script.site);
    rig.ctx.settings.PORT_FORWARD_YN = in.byte() & 1 ? QStringLiteral("Y") : QStringLiteral("N");
    rig.channel.mifareKey = [](const QByteArray &card) { return card.leftJustified(12, 'K', true); };
    if (in.byte() & 1)
        rig.channel.normalizer = rig.normalizerSpy(QStringLiteral("N:"));
    script.play(in, rig, [&rig](int event) { rig.channel.onComm(event); });
}
