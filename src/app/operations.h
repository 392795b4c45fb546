#pragma once

#include "ops/capture_writer.h"
#include "ops/live_status.h"

#include <QTimer>

struct Context;
class Delivery;
class frmMain;
class SingleInstance;

// What the running program does for a site's IT staff besides its reads: the capture of every
// read (CAPTURE_DIR), the live status in the window and the tray tooltip, and the status
// answer to `gatebridge --status` over the activation socket.
class Operations {
public:
    Operations(Context &ctx, frmMain &window, Delivery &delivery, SingleInstance &instance);

private:
    void onRead(const ReadRecord &read);
    void refresh();
    QByteArray answer(const QByteArray &request) const;

    Context &m_ctx;
    frmMain &m_window;
    CaptureWriter m_capture;
    LiveStatus m_status;
    QTimer m_refresh; // port states change without a read: lost devices, reopened ones
    QTimer m_afterRead; // one repaint for a burst of reads, after them, not between them
};
