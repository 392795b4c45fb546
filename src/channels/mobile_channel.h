#pragma once

#include "channels/normalizer.h"
#include "channels/read_frame.h"

#include <QString>

struct Context;
class Delivery;
class SerialPort;

// The mobile reader's channel: QR codes and mobile ID cards shown on a phone (and, at some
// sites, printed barcodes). Each read is framed by ETX and handled by the site's rule: a web
// check, a QR table or time check, a fixed cut, or the site normalization with an input type
// taken from the read; the result goes to the gate application.
class MobileChannel {
public:
    MobileChannel(Context &ctx, SerialPort &port, Delivery &delivery);

    // Site normalization for the rules that hand a read on (the real one from the start).
    Normalizer GetNomalizeString;

    // The communication event of the mobile port.
    void comReadMobile_OnComm(int commEvent);

    // Hands a read to the site normalization with `inputType`; returns its result.
    QString normalize(QString &buffer, InputType inputType);
    Context &context() { return m_ctx; }

private:
    void handleRead();

    Context &m_ctx;
    SerialPort &m_port;
    Delivery &m_delivery;
    FrameReader m_frames;
};
