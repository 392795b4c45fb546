#include "operations.h"

#include "channels/delivery.h"
#include "platform/single_instance.h"
#include "readers.h"
#include "startup/context.h"
#include "startup/write_log.h"
#include "window/frm_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <utility>

namespace {

constexpr int kRefreshMs = 2000;
// Painting the status takes longer than a read (a few hundred microseconds when the window is
// shown); a read arriving meanwhile would wait for it.
constexpr int kAfterReadMs = 250;

PortStatus statusOf(const SerialPortControl &port)
{
    using Condition = SerialPortControl::Condition;
    switch (port.condition()) {
    case Condition::Open: return {PortState::Open, port.devicePath(), {}};
    case Condition::Reopening: return {PortState::Reopening, port.devicePath(), {}};
    case Condition::OpenFailed: return {PortState::OpenFailed, port.devicePath(), port.openFailure()};
    case Condition::NotUsed: return {PortState::NotUsed, {}, {}};
    case Condition::Closed: break;
    }
    return {PortState::NotOpened, {}, {}};
}

} // namespace

Operations::Operations(Context &ctx, Readers &readers, frmMain &window, Delivery &delivery,
                       SingleInstance &instance)
    : m_ctx(ctx), m_window(window), m_capture(ctx), m_server(statusSocketName(ctx.home))
{
    m_status.portStatus = [&readers](ResultBox box) { return statusOf(readers.port(box)); };
    delivery.onRead = [this](const ReadRecord &read) { onRead(read); };
    // A routine's error that ends in a refusal, not a failed read (a database that is gone
    // makes a user unknown), still belongs in the status: the read ending next carries the
    // first one, the cause (a web request's address comes before the site's own line).
    ctx.onErrorLine = [this](const QString &line) {
        if (m_errorLine.isEmpty())
            m_errorLine = line;
    };
    for (const ResultBox box : {ResultBox::RF, ResultBox::Mobile, ResultBox::Barcode}) {
        SerialPortControl &port = readers.port(box);
        QObject::connect(&port, &SerialPort::outputCalled,
                         [&delivery, box](const QByteArray &bytes) { delivery.notePortOutput(box, bytes); });
        // Published at once, not at the next repaint: a read may hold the UI thread right after.
        QObject::connect(&port, &SerialPortControl::conditionChanged, &m_refresh, [this] { publish(); });
    }
    instance.onRequest = nullptr; // questions go to the status socket
    const QString metrics = ctx.localValue(QStringLiteral("METRICS_FILE"));
    m_metricsFile = metrics.isEmpty() ? metrics : QDir(ctx.home).absoluteFilePath(metrics);
    QObject::connect(&m_refresh, &QTimer::timeout, [this] {
        refresh();
        writeMetricsFile(m_status.openMetrics()); // at most every refresh, not after each read
    });
    m_refresh.start(kRefreshMs);
    m_afterRead.setSingleShot(true);
    m_afterRead.setInterval(kAfterReadMs);
    QObject::connect(&m_afterRead, &QTimer::timeout, [this] { refresh(); });
    refresh();
}

Operations::~Operations()
{
    m_ctx.onErrorLine = nullptr;
}

void Operations::onRead(const ReadRecord &read)
{
    m_capture.write(read);
    ReadRecord noted = read;
    if (noted.error.isEmpty())
        noted.error = m_errorLine;
    m_errorLine.clear();
    m_status.noteRead(noted);
    if (!m_afterRead.isActive())
        m_afterRead.start();
}

void Operations::refresh()
{
    m_window.showStatus(publish());
}

QString Operations::publish()
{
    const QDate today = m_ctx.clock->now().date();
    const QString text = m_status.text(today);
    m_server.publish({{"status", text.toUtf8()},
                      {"status json", m_status.json(today, QCoreApplication::applicationPid())},
                      {"status openmetrics", m_status.openMetrics()}});
    return text;
}

void Operations::writeMetricsFile(const QByteArray &metrics)
{
    if (m_metricsFile.isEmpty() || metrics == m_metricsWritten)
        return;
    // Replaced whole, never seen half written by a collector.
    QSaveFile file(m_metricsFile);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(metrics) == metrics.size() && file.commit();
    if (written)
        m_metricsWritten = metrics;
    if (!written && !std::exchange(m_metricsFailed, true))
        WriteLog(m_ctx, QStringLiteral("Metrics: cannot write [") + m_metricsFile + u']');
    if (written)
        m_metricsFailed = false;
}
