#pragma once

#include "ops/capture_writer.h"
#include "ops/live_status.h"
#include "platform/instance_request.h"

#include <QTimer>

struct Context;
class Delivery;
class frmMain;
class Readers;
class SingleInstance;

// What the running program does for a site's IT staff besides its reads: the capture of every
// read (CAPTURE_DIR), the live status of the readers in the window and the tray tooltip, its answers to
// `gatebridge --status` and the OpenMetrics file (METRICS_FILE). The status is published
// after each burst of reads and every 2 seconds; the status socket answers from what was
// last published, on a thread of its own, so it answers while a read waits on a server.
class Operations {
public:
    Operations(Context &ctx, Readers &readers, frmMain &window, Delivery &delivery, SingleInstance &instance);
    ~Operations();

private:
    void onRead(const ReadRecord &read);
    // Paints the status and publishes it.
    void refresh();
    // Hands the status socket the current answers; the text of the status.
    QString publish();
    void writeMetricsFile(const QByteArray &metrics);

    Context &m_ctx;
    frmMain &m_window;
    CaptureWriter m_capture;
    LiveStatus m_status;
    StatusServer m_server;
    QString m_errorLine; // the first error line since the last read ended
    QString m_metricsFile;
    QByteArray m_metricsWritten;
    bool m_metricsFailed = false;
    QTimer m_refresh; // port states change without a read: lost devices, reopened ones
    QTimer m_afterRead; // one repaint for a burst of reads, after them, not between them
};
