/*
 * Builds a ReaderChannel over the scripted port and routes its delivery callbacks into the rig's
 * records: each shown result text lands in shown and each beep counts up beeps. read feeds bytes
 * to the port and fires one receive event, while normalizerSpy and calls record and print the site
 * normalization calls.
 */
#include "channel_rig.h"
#include "log_lines.h"

#include "startup/write_log.h"


ChannelRig::ChannelRig(const QString &site, ResultBox reader) : channel(ctx, reader, port, delivery, &forwardPort)
{
    ctx.settings.LIB_NAME = site;
    delivery.showResult = [this](ResultBox, const QString &text) { shown << text; };
    delivery.beep = [this] { ++beeps; };
}

std::function<QString(QString &, InputType, QString &)> ChannelRig::normalizerSpy(const QString &prefix)
{
    return [this, prefix](QString &input, InputType type, QString &raw) {
        normalizeCalls.append({input, inputTypeName(type), raw});
        return prefix + input;
    };
}

QStringList ChannelRig::logLines() const
{
    return logMessages(ctx);
}

void ChannelRig::read(const QByteArray &bytes)
{
    port.arrive(bytes);
    // The bytes are queued on the port before the receive event, so the channel finds them when it
    // reads.
    channel.onComm(SerialPort::kReceive);
}

QString ChannelRig::calls(bool withRaw) const
{
    QStringList out;
    for (const NormalizeCall &c : normalizeCalls)
        out << c.type + u':' + c.input + (withRaw ? u':' + c.raw : QString());
    return out.join(u'\n');
}
