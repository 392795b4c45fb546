#pragma once

#include "channels/delivery_box.h"
#include "channels/read_frame.h"
#include "platform/mifare_key.h"
#include "sites/site_read.h"

struct Context;
struct ReaderTraits;
class Delivery;
class SerialPort;

// One reader's channel: on each receive event it frames the port's reads as the site's row
// of the reader's site table says (sites/registry.cpp) and takes each through the site's
// rule, describe -> decode -> identify, handing the verdict to delivery. A read's error ends
// that read only, with the channel's error line; the reads behind it are still read.
class ReaderChannel : private ReaderSteps {
public:
    // `forwardPort` takes serial forwarding (the mobile reader's port; only RF rules forward).
    ReaderChannel(Context &ctx, ResultBox reader, SerialPort &port, Delivery &delivery,
                  SerialPort *forwardPort = nullptr);

    // The site normalization reads are handed to (the real one from the start).
    Normalizer normalizer;
    // The reader key routine of the key dialogue; loaded from the site's key library on first
    // use when not set.
    MifareKey mifareKey;

    // The port's communication event.
    void onComm(int commEvent);

private:
    void handleRead();
    void beep() override;
    void answerReader(const QByteArray &bytes) override;
    void forward(const QString &text) override;

    Context &m_ctx;
    ResultBox m_reader;
    const ReaderTraits &m_traits;
    QString m_where; // the routine its error lines name
    SerialPort &m_port;
    Delivery &m_delivery;
    SerialPort *m_forwardPort;
    FrameReader m_frames;
};
