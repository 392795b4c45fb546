/*
 * Parses a port's settings text and its CommPort number, throwing the runtime's error codes for
 * text that does not parse, and works out the time one character takes on the line.
 */
#include "platform/serial_settings.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

RuntimeError invalidPropertyValue()
{
    return {380, QStringLiteral("Invalid property value")};
}

int stopTenthsOf(const QString &field)
{
    if (field == QLatin1String("1"))
        return 10;
    if (field == QLatin1String("1.5"))
        return 15;
    if (field == QLatin1String("2"))
        return 20;
    throw invalidPropertyValue();
}

} // namespace

SerialSettings SerialSettings::parse(const QString &text)
{
    // There must be exactly four comma-separated fields, so "9600,N,8" throws 380.
    const QStringList fields = text.split(u',');
    if (fields.size() != 4)
        throw invalidPropertyValue();
    SerialSettings s;
    bool ok = false;
    // A baud of "9600.0" fails toInt and "0" fails the range check; both throw 380.
    s.baud = fields[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        throw invalidPropertyValue();
    // Case is folded, so "e" is taken as E.
    const QString parity = fields[1].trimmed().toUpper();
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        throw invalidPropertyValue();
    s.parity = parity.at(0).toLatin1();
    s.dataBits = fields[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 4 || s.dataBits > 8)
        throw invalidPropertyValue();
    // Stop bits must match "1", "1.5" or "2" exactly after trimming, so "1.0" throws 380.
    s.stopTenths = stopTenthsOf(fields[3].trimmed());
    return s;
}

std::chrono::microseconds SerialSettings::characterTime() const
{
    // For 9600,N,8,1: 10 × (1 + 8) + 10 = 100 tenth-bits, and (100 × 100000 + 9599) / 9600 = 1042
    // µs, which is 1041.67 rounded up.
    const qint64 tenthBits = 10 * (1 + dataBits + (parity == 'N' ? 0 : 1)) + stopTenths;
    const qint64 us = (tenthBits * 100'000 + baud - 1) / baud;
    return std::chrono::microseconds(qBound(qint64(1), us, qint64(1'000'000)));
}

int commPortNumber(const QString &text)
{
    // The port number property takes what converts to an integer as the settings text
    // does elsewhere: decimals round half to even, "&H" is hexadecimal.
    static const QRegularExpression numeric(QStringLiteral(
        "^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?|&[hH][0-9a-fA-F]+)\\s*$"));
    if (!numeric.match(text).hasMatch())
        throw RuntimeError::typeMismatch();
    const int n = text::toInt16(text::number(text));
    // A text such as "0" or "256" passes the pattern and the conversion, then fails here with
    // 8002.
    if (n < 1 || n > 255)
        throw RuntimeError(8002, QStringLiteral("Invalid port number"));
    return n;
}
