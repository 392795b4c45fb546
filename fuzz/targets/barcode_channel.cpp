// The barcode channel at each of its sites: any bytes, any chunking.
#include "channel_script.h"
#include "fuzz_target.h"

GB_FUZZ_TARGET(barcode_channel)
{
    // every row of the barcode table, 우석's padding and a site of no row
    static const QStringList sites{QStringLiteral("dizi"), QStringLiteral("zera"), QStringLiteral("dida"),
                                   QStringLiteral("duze"), QStringLiteral("우석대"), QStringLiteral("vodo")};
    FuzzInput in(data, size);
    const ChannelScript script(in, sites);
    ChannelRig rig(script.site, ResultBox::Barcode);
    rig.ctx.settings.BARCODE_CUT_YN = in.byte() & 1 ? QStringLiteral("Y") : QStringLiteral("N");
    rig.ctx.settings.BARCODE_CUT_START = QString::number(int(in.byte()) - 2);
    rig.ctx.settings.BARCODE_CUT_LENGTH = QString::number(int(in.byte()) - 2);
    if (in.byte() & 1)
        rig.channel.normalizer = rig.normalizerSpy(QStringLiteral("N:"));
    script.play(in, rig, [&rig](int event) { rig.channel.onComm(event); });
}
