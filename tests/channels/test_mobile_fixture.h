#pragma once

#include "channel_rig.h"

#include <QString>

// The mobile channel on the rig's scripted port, its normalization the rig's spy ("N:" put
// in front of what it is handed).
struct MobileFixture : ChannelRig {
    explicit MobileFixture(const QString &site) : ChannelRig(site, ResultBox::Mobile)
    {
        channel.normalizer = normalizerSpy(QStringLiteral("N:"));
    }
    // The one result shown, empty when none was.
    QString result() const { return shown.isEmpty() ? QString() : shown.join(u'|'); }
};
