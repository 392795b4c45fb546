#include "readers.h"

#include "channels/barcode_channel.h"
#include "channels/mobile_channel.h"
#include "channels/rf_channel.h"
#include "startup/context.h"
#include "startup/error_box.h"
#include "startup/write_log.h"

// The reader channels on the three ports; RF forwards to the mobile port.
struct Readers::Channels {
    Channels(Context &ctx, Readers &readers, Delivery &delivery)
        : barcode(ctx, readers.barcode, delivery), mobile(ctx, readers.mobile, delivery),
          rf(ctx, readers.rf, delivery, readers.mobile)
    {
        QObject::connect(&readers.barcode, &SerialPort::commEvent,
                         [this](int event) { barcode.comReadBarcode_OnComm(event); });
        QObject::connect(&readers.mobile, &SerialPort::commEvent,
                         [this](int event) { mobile.comReadMobile_OnComm(event); });
        QObject::connect(&readers.rf, &SerialPort::commEvent, [this](int event) { rf.comReadRF_OnComm(event); });
    }

    BarcodeChannel barcode;
    MobileChannel mobile;
    RfChannel rf;
};

Readers::Readers(Context &ctx) : m_ctx(ctx)
{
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
    openPort(rf, s.COM_PORT, s.SETTING, routine + QStringLiteral(" : RF COM[")) &&
        openPort(mobile, s.COM_PORT_MO, s.SETTING_MO, routine + QStringLiteral(" : MOBILE COM[")) &&
        openPort(barcode, s.COM_PORT_BA, s.SETTING_BA, routine + QStringLiteral(" : BARCODE COM["));
}

bool Readers::openPort(SerialPortControl &port, const QString &commPort, const QString &settings,
                       const QString &where)
{
    if (commPort == kPortNotUsed || commPort == QLatin1String("0")) {
        port.markNotUsed();
        return true;
    }
    return runShowingErrors(m_ctx, where + commPort + u']', [&] { port.open(commPort, settings); });
}
