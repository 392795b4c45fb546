#include "operations.h"

#include "channels/delivery.h"
#include "platform/single_instance.h"
#include "startup/context.h"
#include "window/frm_main.h"

namespace {

constexpr int kRefreshMs = 2000;
// Painting the status takes longer than a read (a few hundred microseconds when the window is
// shown); a read arriving meanwhile would wait for it.
constexpr int kAfterReadMs = 250;

PortState stateOf(const SerialPortControl &port)
{
    if (port.isOpen())
        return PortState::Open;
    return port.isReopening() ? PortState::Reopening : PortState::NotConfigured;
}

} // namespace

Operations::Operations(Context &ctx, frmMain &window, Delivery &delivery, SingleInstance &instance)
    : m_ctx(ctx), m_window(window), m_capture(ctx)
{
    m_status.portState = [&window](ResultBox box) {
        switch (box) {
        case ResultBox::RF: return stateOf(window.comReadRF);
        case ResultBox::Mobile: return stateOf(window.comReadMobile);
        case ResultBox::Barcode: break;
        }
        return stateOf(window.comReadBarcode);
    };
    delivery.onRead = [this](const ReadRecord &read) { onRead(read); };
    const auto output = [&delivery](ResultBox box) {
        return [&delivery, box](const QByteArray &bytes) { delivery.notePortOutput(box, bytes); };
    };
    QObject::connect(&window.comReadRF, &SerialPort::outputCalled, output(ResultBox::RF));
    QObject::connect(&window.comReadMobile, &SerialPort::outputCalled, output(ResultBox::Mobile));
    QObject::connect(&window.comReadBarcode, &SerialPort::outputCalled, output(ResultBox::Barcode));
    instance.onRequest = [this](const QByteArray &request) { return answer(request); };
    QObject::connect(&m_refresh, &QTimer::timeout, [this] { refresh(); });
    m_refresh.start(kRefreshMs);
    m_afterRead.setSingleShot(true);
    m_afterRead.setInterval(kAfterReadMs);
    QObject::connect(&m_afterRead, &QTimer::timeout, [this] { refresh(); });
}

void Operations::onRead(const ReadRecord &read)
{
    m_capture.write(read);
    m_status.noteRead(read);
    if (!m_afterRead.isActive())
        m_afterRead.start();
}

void Operations::refresh()
{
    m_window.showStatus(m_status.text(m_ctx.clock->now().date()));
}

QByteArray Operations::answer(const QByteArray &request) const
{
    const QDate today = m_ctx.clock->now().date();
    if (request == "status json")
        return m_status.json(today);
    if (request == "status")
        return m_status.text(today).toUtf8();
    return "unknown request\n";
}
