// The mobile channel at each of its sites, the default chain's included: any bytes, any
// chunking. The web-check sites ask an address of a scheme the client refuses, so each check
// fails at once on every system (Wine never reports a closed port's refusal to the socket).
#include "channel_script.h"
#include "fuzz_target.h"

GB_FUZZ_TARGET(mobile_channel)
{
    static const QStringList sites{
        QStringLiteral("zo"),   QStringLiteral("vu대학"), QStringLiteral("원광"), QStringLiteral("덕성"),
        QStringLiteral("한세"), QStringLiteral("세명"),   QStringLiteral("서강"), QStringLiteral("세종"),
        QStringLiteral("KD"),   QStringLiteral("전주"),   QStringLiteral("카보"), QStringLiteral("zera"),
        QStringLiteral("zare"), QStringLiteral("dida"),   QStringLiteral("dizu"), QStringLiteral("zu대학"),
        QStringLiteral("dovu"), QStringLiteral("vaze"),   QStringLiteral("dado"), QStringLiteral("davi"),
        QStringLiteral("vuvu"), QStringLiteral("zaza"),   QStringLiteral("rudo"), QStringLiteral("vodo"),
    };
    FuzzInput in(data, size);
    const ChannelScript script(in, sites);
    ChannelRig rig(script.site, ResultBox::Mobile);
    rig.ctx.settings.URL1 = QStringLiteral("gopher://127.0.0.1:9/");
    rig.ctx.settings.MOBILE_CHECK = QString::number(in.byte());
    if (in.byte() & 1)
        rig.channel.normalizer = rig.normalizerSpy(QStringLiteral("N:"));
    script.play(in, rig, [&rig](int event) { rig.channel.onComm(event); });
}
