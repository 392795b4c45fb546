#include "ops/check_ports.h"

#include "core/caught_error.h"
#include "ops/check_table.h"
#include "platform/port_holder.h"
#include "platform/serial_settings.h"
#include "startup/context.h"

#include <QFileInfo>
#include <QSerialPort>

namespace {

CheckResult checkPort(const QString &number, const QString &settingsText, const QString &deviceDir)
{
    int n = 0;
    try {
        n = commPortNumber(number);
        SerialSettings::parse(settingsText);
    } catch (...) {
        return CheckResult::fail(QStringLiteral("port %1 settings %2: %3").arg(number, settingsText, caughtErrorDescription()));
    }
    const QString path = serialDevicePath(n, deviceDir);
    if (!QFileInfo(path).exists())
        return CheckResult::fail(path + QStringLiteral(" is not there (reader unplugged, or no link for port %1)").arg(n));
    if (const QString holder = serialPortHolder(path); !holder.isEmpty())
        return CheckResult::fail(path + QStringLiteral(" is held by ") + holder);
    QSerialPort port(path);
    if (!port.open(QIODevice::ReadOnly)) {
        const bool held = port.error() == QSerialPort::PermissionError;
        return CheckResult::fail(path + (held ? QStringLiteral(" is held by another program or not ours to open (")
                                              : QStringLiteral(" cannot be opened ("))
                                 + port.errorString() + u')');
    }
    port.close();
    return CheckResult::ok(path + QStringLiteral(" present and free, settings ") + settingsText);
}

} // namespace

void checkPorts(CheckTable &table, const Context &ctx)
{
    const Settings &s = ctx.settings;
    const QString dir = ctx.localValue(QStringLiteral("SERIAL_DEVICE_DIR"), QStringLiteral("/dev/gatebridge"));
    const struct {
        const char *reader;
        const QString &number, &settings;
    } ports[] = {{"RF", s.COM_PORT, s.SETTING}, {"mobile", s.COM_PORT_MO, s.SETTING_MO}, {"barcode", s.COM_PORT_BA, s.SETTING_BA}};
    for (const auto &p : ports)
        table.add(QString::fromLatin1(p.reader) + QStringLiteral(" port ") + p.number,
                  [&] { return checkPort(p.number, p.settings, dir); });
}
