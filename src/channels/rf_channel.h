#pragma once

#include "channels/normalizer.h"
#include "channels/read_frame.h"
#include "platform/mifare_key.h"

struct Context;
class Delivery;
class SerialPort;

// The RF card reader's channel: picks the site's rule from the RF site table
// (channels/rf_site_table.h), frames the read as that rule's row says, lets the rule turn it
// into the result and delivers a result that is not empty to the gate application. The
// generic rule may instead forward it to the mobile reader's port.
class RfChannel {
public:
    RfChannel(Context &ctx, SerialPort &port, Delivery &delivery, SerialPort &forwardPort);

    // Site normalization for the sites whose card numbers need it (the real one from the start).
    Normalizer GetNomalizeString;
    // The reader key routine of site vu대학; loaded from the site's key library on first use
    // when not set.
    MifareKey GetMifareKey;

    // The communication event of the RF port.
    void comReadRF_OnComm(int commEvent);

private:
    void handleRead();

    Context &m_ctx;
    SerialPort &m_port;
    Delivery &m_delivery;
    SerialPort &m_forwardPort;
    FrameReader m_frames;
};
