/*
 * Dispatches one reader's receive events through that reader's site route. Each pass frames one
 * read from the port, length-checks it, then runs the route's rule as describe, decode and
 * identify, and delivers any verdict that is not Nothing. traitsOf chooses the per-reader
 * differences once, in the constructor. onComm keeps looping while the FrameReader still holds
 * buffered frames, so several frames in one event each get their own guarded pass and their own
 * endRead. beep, answerReader and forward are the ReaderSteps a rule calls back through SiteRead.
 */
#include "channels/reader_channel.h"

#include "channels/delivery.h"
#include "channels/read_limits.h"
#include "core/runtime_error.h"
#include "platform/serial_port.h"
#include "sites/registry.h"
#include "startup/context.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

// What tells the readers apart: their site table, the routine their error lines name, and the
// line a receive event starts with (null: none).
struct ReaderTraits {
    std::span<const Route> (*routes)();
    const char *where;
    const char *eventLine;
};

namespace {

// Function-local statics give each reader kind one lasting traits object, so the reference kept in
// m_traits stays valid. Barcode breaks out of the switch, so a value outside the enum also gets
// the barcode traits.
const ReaderTraits &traitsOf(ResultBox reader)
{
    static const ReaderTraits rf{rfRoutes, "comReadRF_OnComm", nullptr};
    static const ReaderTraits mobile{mobileRoutes, "MSCommMobile_OnComm", "comReadMobile: Event Start !!"};
    static const ReaderTraits barcode{barcodeRoutes, "comReadBarcode_OnComm", nullptr};
    switch (reader) {
    case ResultBox::RF: return rf;
    case ResultBox::Mobile: return mobile;
    case ResultBox::Barcode: break;
    }
    return barcode;
}

} // namespace

ReaderChannel::ReaderChannel(Context &ctx, ResultBox reader, SerialPort &port, Delivery &delivery, SerialPort *forwardPort)
    : normalizer(siteNormalizer(ctx)), m_ctx(ctx), m_reader(reader), m_traits(traitsOf(reader)),
      m_where(QString::fromUtf8(m_traits.where)), m_port(port), m_delivery(delivery), m_forwardPort(forwardPort),
      m_frames(maxReadBytes(ctx))
{
}

void ReaderChannel::onComm(int commEvent)
{
    if (commEvent != SerialPort::kReceive)
        return;
    if (m_traits.eventLine)
        trace(m_ctx, QString::fromUtf8(m_traits.eventLine));
    // endRead runs after every pass, whether handleRead returned normally, refused the read or
    // threw. `failure` carries whatever error text runGuarded filled in.
    do {
        QString failure;
        runGuarded(m_ctx, m_where, [this] { handleRead(); }, ErrorRecord::LineOnly, &failure);
        m_delivery.endRead(m_reader, failure);
    } while (m_frames.hasPending());
}

void ReaderChannel::handleRead()
{
    const Route &route = routeFor(m_traits.routes(), m_ctx.settings);
    if (!route.rule)
        return;
    const ReadBuffer read = m_frames.read(m_port, route.frame);
    m_delivery.beginRead(m_reader, read);
    if (refuseTooLong(m_ctx, read, m_where))
        return;
    const SiteRead siteRead{m_ctx, read, *this, normalizer, mifareKey};
    if (route.rule->describe)
        route.rule->describe(siteRead);
    const Decoded decoded = route.rule->decode({read, m_ctx.settings, m_ctx.codec});
    const Verdict verdict = route.rule->identify(siteRead, decoded);
    if (verdict.kind != Verdict::Kind::Nothing)
        m_delivery.deliver(verdict.text, m_reader);
}

void ReaderChannel::beep()
{
    m_delivery.ringBeep();
}

void ReaderChannel::answerReader(const QByteArray &bytes)
{
    m_port.output(bytes);
}

void ReaderChannel::forward(const QString &text)
{
    if (!m_forwardPort)
        throw RuntimeError(0, QStringLiteral("no port to forward to"));
    ForwardToPort(*m_forwardPort, text, m_ctx.codec);
}
