#pragma once

#include "channels/delivery_box.h"
#include "channels/reader_ports.h"
#include "platform/serial_port_control.h"

#include <memory>

struct Context;
class Delivery;

// The program's three readers: their ports, opened and closed from the settings, and the
// channels that read them once started. The window reaches the ports through ReaderPorts;
// the program's operations watch them here.
class Readers : public ReaderPorts {
public:
    explicit Readers(Context &ctx);
    ~Readers() override;

    // Builds the reader channels, each reading the receive events of its port.
    void startChannels(Delivery &delivery);

    void close() override;
    void open(const QString &routine) override;

    // The port of the reader whose result goes to `box`.
    SerialPortControl &port(ResultBox box);

    // Named as in the log lines of a port.
    SerialPortControl rf{QStringLiteral("comReadRF")};
    SerialPortControl mobile{QStringLiteral("comReadMobile")};
    SerialPortControl barcode{QStringLiteral("comReadBarcode")};

private:
    struct Channels;

    // Opens one port; false when it failed (and the error was shown).
    bool openPort(SerialPortControl &port, const QString &commPort, const QString &settings,
                  const QString &where);

    Context &m_ctx;
    std::unique_ptr<Channels> m_channels;
};
