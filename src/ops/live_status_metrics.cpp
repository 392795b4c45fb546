// The live status in the OpenMetrics text format, for the textfile collectors of
// node_exporter and windows_exporter (METRICS_FILE) and `gatebridge --status --format
// openmetrics`. Counters count since the service started.
#include "ops/live_status.h"

namespace {

constexpr ResultBox kReaders[] = {ResultBox::RF, ResultBox::Mobile, ResultBox::Barcode};
constexpr PortState kPortStates[] = {PortState::Open, PortState::NotUsed, PortState::NotOpened, PortState::OpenFailed,
                                     PortState::Reopening};

QByteArray family(const char *name, const char *type, const char *help)
{
    return QByteArray("# TYPE ") + name + ' ' + type + "\n# HELP " + name + ' ' + help + '\n';
}

QByteArray sample(const QByteArray &name, ResultBox box, const QByteArray &value, const QByteArray &moreLabels = {})
{
    return name + "{reader=\"" + readerName(box).toLatin1() + '"' + moreLabels + "} " + value + '\n';
}

QByteArray stateLabel(PortState state)
{
    return ",state=\"" + portStateName(state).replace(QStringLiteral(", "), QStringLiteral("_")).replace(u' ', u'_').toLatin1() + '"';
}

} // namespace

QByteArray LiveStatus::openMetrics() const
{
    QByteArray out = family("gatebridge_reader_up", "gauge", "1 while the reader's port is open, else 0.");
    for (const ResultBox box : kReaders)
        out += sample("gatebridge_reader_up", box, statusOf(box).state == PortState::Open ? "1" : "0");
    out += family("gatebridge_reader_port_state", "gauge", "1 for the state the reader's port is in, 0 for the others.");
    for (const ResultBox box : kReaders)
        for (const PortState state : kPortStates)
            out += sample("gatebridge_reader_port_state", box, statusOf(box).state == state ? "1" : "0", stateLabel(state));
    const struct {
        const char *name, *help;
        std::function<qint64(const Reader &)> count;
    } counters[] = {
        {"gatebridge_reads", "Reads framed since the start.",
         [](const Reader &r) { return r.total[0] + r.total[1] + r.total[2] + r.total[3]; }},
        {"gatebridge_deliveries", "Reads whose result reached the gate application.",
         [](const Reader &r) { return r.total[size_t(ReadOutcome::Delivered)]; }},
        {"gatebridge_refusals", "Reads the rules gave nothing to deliver.",
         [](const Reader &r) { return r.total[size_t(ReadOutcome::Refused)]; }},
        {"gatebridge_errors", "Reads that met an error (database, web, delivery, port).",
         [](const Reader &r) { return r.errors; }},
        {"gatebridge_suppressed_repeats", "Repeats not delivered again (REPEAT_SUPPRESS_MS).",
         [](const Reader &r) { return r.total[size_t(ReadOutcome::Suppressed)]; }},
    };
    for (const auto &c : counters) {
        out += family(c.name, "counter", c.help);
        for (const ResultBox box : kReaders)
            out += sample(QByteArray(c.name) + "_total", box, QByteArray::number(c.count(reader(box))));
    }
    out += family("gatebridge_last_read_timestamp_seconds", "gauge", "When the reader's last read ended (Unix time).");
    for (const ResultBox box : kReaders)
        if (reader(box).lastAt.isValid())
            out += sample("gatebridge_last_read_timestamp_seconds", box,
                          QByteArray::number(reader(box).lastAt.toMSecsSinceEpoch() / 1000.0, 'f', 3));
    return out + "# EOF\n";
}
