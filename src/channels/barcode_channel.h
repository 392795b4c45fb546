#pragma once

#include "channels/normalizer.h"
#include "channels/read_frame.h"

#include <QString>

struct Context;
class Delivery;
class SerialPort;

// The barcode reader's channel: frames each read by ETX, cleans it, applies the barcode cut
// or the site's rule and delivers the result to the gate application.
class BarcodeChannel {
public:
    BarcodeChannel(Context &ctx, SerialPort &port, Delivery &delivery);

    // Site normalization for the sites whose barcodes need it (the real one from the start).
    Normalizer GetNomalizeString;

    // The communication event of the barcode port.
    void comReadBarcode_OnComm(int commEvent);

    // Hands a read to the site normalization with `inputType`; the buffer becomes its result.
    QString normalize(QString &buffer, InputType inputType);

private:
    void handleRead();

    Context &m_ctx;
    SerialPort &m_port;
    Delivery &m_delivery;
    FrameReader m_frames;
};
