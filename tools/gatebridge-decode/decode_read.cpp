#include "decode_read.h"

#include "chunk_port.h"
#include "event_lines.h"

#include "channels/barcode_channel.h"
#include "channels/delivery.h"
#include "channels/mobile_channel.h"
#include "channels/rf_channel.h"
#include "core/byte_text.h"
#include "startup/context.h"

namespace {

// The world of one read: the reader's port, the mobile reader's port as the target of
// serial forwarding, and delivery into printed event lines.
struct ReadWorld {
    ReadWorld(Context &ctx, const QList<QByteArray> &chunks)
        : events(ctx.codec), port(chunks), delivery(ctx, {events, systemKeyLayout()}, events)
    {
        port.written = [this](const QByteArray &b) { events.line(QStringLiteral("output: ") + BytesToHex(b)); };
        forwardPort.written = [this](const QByteArray &b) { events.line(QStringLiteral("forward: ") + BytesToHex(b)); };
        delivery.showResult = [this](ResultBox, const QString &text) { events.line(QStringLiteral("result: ") + text); };
        delivery.beep = [this] { events.line(QStringLiteral("beep")); };
    }

    Normalizer spy()
    {
        return [this](QString &input, InputType type, QString &) {
            events.line(QStringLiteral("call: ") + inputTypeName(type) + u' ' + input);
            return QStringLiteral("N:") + input;
        };
    }

    EventLines events;
    ChunkPort port, forwardPort;
    Delivery delivery;
};

template <typename Channel>
void receive(Channel &channel, ReadWorld &world, bool normalizerSpy, void (Channel::*onComm)(int))
{
    if (normalizerSpy)
        channel.GetNomalizeString = world.spy();
    (channel.*onComm)(SerialPort::kReceive);
}

} // namespace

QStringList channelNames()
{
    return {QStringLiteral("barcode"), QStringLiteral("mobile"), QStringLiteral("rf")};
}

void decodeRead(Context &ctx, const QString &channel, const QList<QByteArray> &chunks, bool normalizerSpy)
{
    ReadWorld world(ctx, chunks);
    if (channel == u"barcode") {
        BarcodeChannel c(ctx, world.port, world.delivery);
        receive(c, world, normalizerSpy, &BarcodeChannel::comReadBarcode_OnComm);
    } else if (channel == u"mobile") {
        MobileChannel c(ctx, world.port, world.delivery);
        receive(c, world, normalizerSpy, &MobileChannel::comReadMobile_OnComm);
    } else {
        RfChannel c(ctx, world.port, world.delivery, world.forwardPort);
        receive(c, world, normalizerSpy, &RfChannel::comReadRF_OnComm);
    }
    world.events.flushTyped();
}
