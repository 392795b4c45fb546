/*
 * Adds one row for each reader port, RF, mobile and barcode, in that order. PortCheck is built
 * once: it first asks the instance running on this home which devices it holds, then checks the
 * rows one after another. While doing so it remembers which reader claimed each device path, so a
 * later row on an earlier row's device fails. Within a row the tests run in order: unused, number
 * and settings, shared device, trust, held by the service, then a real open. A fallback note is
 * added to the result at the end.
 */
#include "ops/check_ports.h"

#include "core/caught_error.h"
#include "ops/check_table.h"
#include "platform/instance_request.h"
#include "platform/port_holder.h"
#include "platform/serial_open.h"
#include "platform/serial_settings.h"
#include "startup/context.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>
#include <utility>

namespace {

// The time in milliseconds the running instance gets to answer the status question.
constexpr int kAskMs = 3000;

// The devices the instance running on this home has open, with its process number: the
// check must not call a port the service itself holds "in use".
struct RunningService {
    qint64 pid = 0;
    QHash<QString, QString> readerOfDevice;
};

RunningService runningService(const QString &home)
{
    RunningService service;
    const std::optional<QByteArray> answer = askRunningInstance(home, "status json", kAskMs);
    // Without an answer the pid stays 0 and no device is listed, so every port is checked as if no
    // service were running.
    if (!answer)
        return service;
    const QJsonObject status = QJsonDocument::fromJson(*answer).object();
    service.pid = status.value(QStringLiteral("pid")).toInteger();
    // Only readers whose port state is "open" are listed. A reader that failed or is reopening is
    // checked like any other port.
    for (const QJsonValue &reader : status.value(QStringLiteral("readers")).toArray())
        if (reader[QStringLiteral("port")].toString() == u"open")
            service.readerOfDevice.insert(reader[QStringLiteral("device")].toString(), reader[QStringLiteral("reader")].toString());
    return service;
}

// The device, free now: opened the way the service opens it and closed at once.
CheckResult openable(const QString &path, const QString &settingsText)
{
    // A holder is looked for first, then the open is probed, and only then is the port really
    // opened read-only and closed at once.
    if (const QString holder = serialPortHolder(path); !holder.isEmpty())
        return CheckResult::fail(path + QStringLiteral(" is in use by ") + holder);
    if (const OpenProbe probe = probeSerialOpen(path); probe.failure != OpenFailure::None)
        return CheckResult::fail(serialOpenError(path, probe).description());
    QSerialPort port(path);
    if (!port.open(QIODevice::ReadOnly))
        return CheckResult::fail(path + QStringLiteral(" cannot be opened (") + port.errorString() + u')');
    port.close();
    return CheckResult::ok(path + QStringLiteral(" present and free, settings ") + settingsText);
}

struct PortRow {
    QString reader;
    QString number, settings;
};

class PortCheck {
public:
    // The constructor asks the running instance, which can block for up to kAskMs before the first
    // row.
    PortCheck(const Context &ctx)
        : m_dir(ctx.localValue(QStringLiteral("SERIAL_DEVICE_DIR"), QStringLiteral("/dev/gatebridge"))),
          m_service(runningService(ctx.home))
    {
    }

    CheckResult check(const PortRow &row)
    {
        // "0" or "사용안함" means the reader is not used, which gives SKIP.
        if (row.number == u"0" || row.number == u"사용안함")
            return CheckResult::skip(QStringLiteral("not used"));
        int n = 0;
        try {
            n = commPortNumber(row.number);
            // The parsed settings are discarded; only a throw matters. Any exception from this
            // block becomes a FAIL with the caught description.
            SerialSettings::parse(row.settings);
        } catch (...) {
            return CheckResult::fail(QStringLiteral("port %1 settings %2: %3").arg(row.number, row.settings, caughtErrorDescription()));
        }
        const QString path = serialDevicePath(n, m_dir);
        // Records this reader for the path and returns the previous one. The path is claimed
        // before the trust and open tests, so a later row on the same device fails even if this
        // row fails too. For example, RF and barcode both on port 3 make the barcode row fail with
        // "is also the RF port".
        if (const QString other = std::exchange(m_readerOfDevice[path], row.reader); !other.isEmpty())
            return CheckResult::fail(path + QStringLiteral(" is also the %1 port: two readers cannot share one port").arg(other));
        if (const QString problem = serialDeviceTrustProblem(path, m_dir); !problem.isEmpty())
            return CheckResult::fail(path + QStringLiteral(" refused: ") + problem);
        // A device the running service holds is OK without opening it, since opening it here would
        // fail.
        if (m_service.readerOfDevice.contains(path))
            return CheckResult::ok(path + QStringLiteral(" in use by the running service, pid %1").arg(m_service.pid));
        const CheckResult result = openable(path, row.settings);
        const QString fallback = serialDeviceFallbackNote(n, m_dir);
        // When a fallback note exists, an OK result becomes WARN. Any other status is kept, with
        // the note put before its reason.
        if (result.status == CheckRow::Status::Ok && !fallback.isEmpty())
            return CheckResult::warn(fallback + QStringLiteral(": ") + result.reason);
        return fallback.isEmpty() ? result : CheckResult{result.status, fallback + QStringLiteral(": ") + result.reason};
    }

private:
    QString m_dir;
    RunningService m_service;
    QHash<QString, QString> m_readerOfDevice; // the rows checked so far
};

} // namespace

void checkPorts(CheckTable &table, const Context &ctx)
{
    const Settings &s = ctx.settings;
    PortCheck ports(ctx);
    const PortRow rows[] = {{QStringLiteral("RF"), s.COM_PORT, s.SETTING},
                            {QStringLiteral("mobile"), s.COM_PORT_MO, s.SETTING_MO},
                            {QStringLiteral("barcode"), s.COM_PORT_BA, s.SETTING_BA}};
    for (const PortRow &row : rows)
        table.add(row.reader + QStringLiteral(" port ") + row.number, [&] { return ports.check(row); });
}
