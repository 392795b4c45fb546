#pragma once

#include "channels/delivery.h"
#include "channels/reader_channel.h"
#include "core/input_type.h"
#include "recording_copy_data.h"
#include "recording_keystrokes.h"
#include "scripted_port.h"
#include "temp_home.h"

#include <QStringList>

// Everything a reader channel touches, recorded: a scratch home with its Context (site set,
// fixed clock), the reader's scripted port (what the channel writes back lands in
// port.written), the mobile reader's port as the target of serial forwarding, delivery with
// recording keystrokes, copy-data and beep, the result boxes shown, the calls of the site
// normalization, and the log lines of the run; and the channel of `reader` on that port, its
// normalization the real one until a test sets the spy.
struct ChannelRig {
    explicit ChannelRig(const QString &site, ResultBox reader = ResultBox::RF);

    struct NormalizeCall {
        QString input, type, raw;
    };
    // A stand-in for the site normalization: records each call and returns `prefix` + input
    // (the input itself when the prefix is empty).
    std::function<QString(QString &, InputType, QString &)> normalizerSpy(const QString &prefix = {});

    // What reached the gate application as keystrokes, Enter as "\r".
    QString typed() const { return keys.typed(); }
    // The log file's lines of this run, without their date and time.
    QStringList logLines() const;

    TempHome home;
    Context &ctx = home.ctx;
    ScriptedPort port;
    ScriptedPort forwardPort;
    RecordingKeystrokeSink keys;
    RecordingCopyDataSink copyData;
    Delivery delivery{home.ctx, {keys, systemKeyLayout()}, copyData};
    QStringList shown;
    int beeps = 0;
    QList<NormalizeCall> normalizeCalls;
    ReaderChannel channel;

    // One receive event for `bytes` arriving in one poll.
    void read(const QByteArray &bytes);
    // The log, each line between line feeds.
    QString log() const { return u'\n' + logLines().join(u'\n') + u'\n'; }
    // The normalization calls as type:input (with `withRaw`, type:input:raw), one per line.
    QString calls(bool withRaw = false) const;
};
