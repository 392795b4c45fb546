#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct Context;

// The reader channels the tool runs, by their names on the command line.
QStringList channelNames();

// Runs one receive event of `channel` ("barcode", "mobile" or "rf") on `ctx`, its port
// handing over `chunks` one per poll, and prints what happens (event_lines.h). With
// `normalizerSpy` the site normalization is a stand-in that prints "call: TYPE INPUT" and
// returns "N:" + input; else the channel's own runs.
void decodeRead(Context &ctx, const QString &channel, const QList<QByteArray> &chunks, bool normalizerSpy = false);
