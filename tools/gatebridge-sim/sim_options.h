#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line of gatebridge-sim.
struct SimOptions {
    QString link;         // --link PATH: make a pseudo-terminal pair, link PATH to its port end
    QString device;       // --device PATH: write to this device instead
    int chunk = 0;        // --chunk N: bytes per write; 0: a frame (or capture chunk) at once
    int gapMs = 0;        // --gap MS: pause between writes
    QString channel;      // --channel NAME: only the capture reads of this channel
    QStringList captures; // --capture FILE, in order
    QStringList frames;   // the frames, in the chunk notation of captures (hex, <STX>, "text")
};

std::optional<SimOptions> parseSimOptions(const QStringList &arguments, QString &error);
QString simUsage();
