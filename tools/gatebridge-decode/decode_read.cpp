/*
 * Runs one receive event of a reader channel against scripted input. ReadWorld wires up the
 * chunk-fed port and a second port standing for the forwarding target. It also wires a Delivery
 * whose keystrokes, copy-data, results and beeps all become lines in one EventLines, so the output
 * keeps the order the events happened in.
 */
#include "decode_read.h"

#include "chunk_port.h"
#include "event_lines.h"

#include "channels/reader_channel.h"
#include "channels/delivery.h"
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
            // The "N:" prefix shows in later output which values came through the spy.
            return QStringLiteral("N:") + input;
        };
    }

    EventLines events;
    ChunkPort port, forwardPort;
    Delivery delivery;
};


} // namespace

QStringList channelNames()
{
    return {QStringLiteral("barcode"), QStringLiteral("mobile"), QStringLiteral("rf")};
}

void decodeRead(Context &ctx, const QString &channel, const QList<QByteArray> &chunks, bool normalizerSpy)
{
    ReadWorld world(ctx, chunks);
    // Any name other than barcode or mobile runs as RF.
    const ResultBox reader = channel == u"barcode" ? ResultBox::Barcode
                             : channel == u"mobile"  ? ResultBox::Mobile
                                                     : ResultBox::RF;
    ReaderChannel c(ctx, reader, world.port, world.delivery, &world.forwardPort);
    if (normalizerSpy)
        c.normalizer = world.spy();
    // One receive notification drives the whole read.
    c.onComm(SerialPort::kReceive);
    // Typed characters wait in a buffer until another line is printed; flushing here prints any
    // that ended the read.
    world.events.flushTyped();
}
