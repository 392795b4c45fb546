#pragma once

#include "channel_rig.h"
#include "fuzz_input.h"

#include <QStringList>
#include <functional>

// Plays a fuzz input to a reader channel on the rig's scripted port: the site from a list,
// trace logging on or off, then rounds of chunks (any bytes, due after any number of polls)
// each followed by a receive event. Every event must return after a bounded number of polls
// and waits, however the bytes are cut; a hang is caught by libFuzzer's timeout.
struct ChannelScript {
    QString site;
    bool traceLines = false;

    ChannelScript(FuzzInput &in, const QStringList &sites);
    // Runs the rounds against `onReceive`, the channel's communication event.
    void play(FuzzInput &in, ChannelRig &rig, const std::function<void(int)> &onReceive) const;
};
