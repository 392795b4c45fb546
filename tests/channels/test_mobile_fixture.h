#pragma once

#include "channel_rig.h"
#include "channels/mobile_channel.h"

#include <QString>

// The mobile channel on the rig's scripted port, its normalization the rig's spy ("N:" put
// in front of what it is handed).
struct MobileFixture : ChannelRig {
    MobileChannel channel{ctx, port, delivery};

    explicit MobileFixture(const QString &site) : ChannelRig(site)
    {
        channel.GetNomalizeString = normalizerSpy(QStringLiteral("N:"));
    }
    // One receive event for `bytes` arriving in one poll.
    void read(const QByteArray &bytes)
    {
        port.arrive(bytes);
        channel.comReadMobile_OnComm(SerialPort::kReceive);
    }
    // The one result shown, empty when none was.
    QString result() const { return shown.isEmpty() ? QString() : shown.join(u'|'); }
    // Input type + ":" + input of the normalization calls, one per line.
    QString calls() const
    {
        QStringList out;
        for (const NormalizeCall &c : normalizeCalls)
            out << c.type + u':' + c.input;
        return out.join(u'\n');
    }
    // The log, each line between line feeds.
    QString log() const { return u'\n' + logLines().join(u'\n') + u'\n'; }
};
