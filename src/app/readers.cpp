/*
 * Holds the three serial ports and, once startChannels has run, one reader channel for each port.
 * The constructor points every port at the configured device folder and at the program's log. open
 * tries RF, then mobile, then barcode, and stops at the first port that fails. close closes all
 * three. Channels are built only in startChannels, so until then no receive event reaches a
 * channel.
 */
#include "readers.h"

#include "channels/reader_channel.h"
#include "startup/context.h"
#include "startup/error_box.h"
#include "startup/write_log.h"

// The reader channels on the three ports; RF forwards to the mobile port.
struct Readers::Channels {
    Channels(Context &ctx, Readers &readers, Delivery &delivery)
        : barcode(ctx, ResultBox::Barcode, readers.barcode, delivery),
          mobile(ctx, ResultBox::Mobile, readers.mobile, delivery),
          rf(ctx, ResultBox::RF, readers.rf, delivery, &readers.mobile)
    {
        // Each port's commEvent is wired to the channel built for that same port, so each channel
        // sees only its own receive events.
        for (auto [port, channel] : {std::pair{&readers.barcode, &barcode}, {&readers.mobile, &mobile}, {&readers.rf, &rf}})
            QObject::connect(port, &SerialPort::commEvent, [channel](int event) { channel->onComm(event); });
    }

    ReaderChannel barcode;
    ReaderChannel mobile;
    ReaderChannel rf;
};

Readers::Readers(Context &ctx) : m_ctx(ctx)
{
    // "/dev/gatebridge" is the folder used when SERIAL_DEVICE_DIR gives none.
    const QString deviceDir = ctx.localValue(QStringLiteral("SERIAL_DEVICE_DIR"), QStringLiteral("/dev/gatebridge"));
    for (SerialPortControl *port : {&rf, &mobile, &barcode}) {
        port->setDeviceDir(deviceDir);
        port->setLogger([this](const QString &line) { WriteLog(m_ctx, line); });
    }
}

Readers::~Readers() = default;

void Readers::startChannels(Delivery &delivery)
{
    m_channels = std::make_unique<Channels>(m_ctx, *this, delivery);
}

SerialPortControl &Readers::port(ResultBox box)
{
    // Every box other than RF or Mobile maps to the barcode port.
    return box == ResultBox::RF ? rf : box == ResultBox::Mobile ? mobile : barcode;
}

void Readers::close()
{
    rf.close();
    mobile.close();
    barcode.close();
}

void Readers::open(const QString &routine)
{
    const Settings &s = m_ctx.settings;
    // The && chain short-circuits: if RF fails, mobile and barcode are not opened at all.
    openPort(rf, s.COM_PORT, s.SETTING, routine + QStringLiteral(" : RF COM[")) &&
        openPort(mobile, s.COM_PORT_MO, s.SETTING_MO, routine + QStringLiteral(" : MOBILE COM[")) &&
        openPort(barcode, s.COM_PORT_BA, s.SETTING_BA, routine + QStringLiteral(" : BARCODE COM["));
}

bool Readers::openPort(SerialPortControl &port, const QString &commPort, const QString &settings,
                       const QString &where)
{
    // An unused port counts as success, so the ports after it in open's chain are still opened.
    if (commPort == kPortNotUsed || commPort == QLatin1String("0")) {
        port.markNotUsed();
        return true;
    }
    return runShowingErrors(m_ctx, where + commPort + u']', [&] { port.open(commPort, settings); });
}
