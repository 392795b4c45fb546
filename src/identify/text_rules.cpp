#include "identify/text_rules.h"

#include "core/byte_text.h"
#include "core/text_ops.h"
#include "identify/time_check.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace {

const QString kStx(QChar(2)), kEtx(QChar(3)), kLf(QChar(10)), kCr(QChar(13)), kNul(QChar(0));

} // namespace

namespace rules {

// QR: 12-character ID from position 15, its stamp the 14 characters before the last one.
QString vodo(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return {};
    n.input = text::remove(n.input, {kStx, kEtx});
    const QString id = text::trim(text::substring(n.input, 15, 12));
    const QString stamp = text::left(text::right(n.input, 15), 14);
    const TimeCheck check = MobTimeCheck(n.ctx, stamp, n.ctx.settings.MOBILE_CHECK, StampWindow::BothSides);
    if (check.ok)
        return id;
    trace(n.ctx, QStringLiteral("MobTimeCheck: timeStr=[") + stamp + QStringLiteral("], tmpId=[") + id + u']');
    return check.message;
}

// RF: the card number as hex digits of its characters, two check characters at the end.
QString viru(Normalization &n)
{
    if (!n.is(InputType::RfCard))
        return {};
    n.input = text::remove(n.input, {kStx, kEtx});
    n.input = HexToText(n.input);
    n.input = text::left(n.input, n.input.size() - 2);
    return TrimLeadingZeros(text::substring(n.input, 2));
}

QString zera(Normalization &n)
{
    if (n.is(InputType::MobileId)) {
        n.input = text::remove(n.input, {kCr, kLf});
        const bool whole = n.input.startsWith(u"EM") || n.input.startsWith(u"WM");
        if (!whole && n.input.startsWith(u"S0")) {
            n.input = text::substring(n.input, 4);
            n.input = text::trim(text::left(n.input, n.input.size() - 2));
        } else if (!whole) {
            n.input = text::substring(n.input, 4, 10);
        }
        n.input = text::trim(n.input);
        return n.input;
    }
    if (n.is(InputType::RfCard)) {
        n.input = text::trim(text::substring(n.input, 4, 10));
        return n.input;
    }
    return {};
}

QString zuvo(Normalization &n)
{
    if (n.is(InputType::RfCard)) {
        n.input = textBeforeEtx(n.input);
        n.input = text::substring(n.input, 3);
    }
    return n.input;
}

// A barcode's last character is a check character.
QString duze(Normalization &n)
{
    return n.is(InputType::Card) ? text::left(n.input, n.input.size() - 1) : n.input;
}

// QR: a valid-from stamp at position 18 that may lie in the future, the ID from position 37.
QString vaze(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return n.input;
    const QString stamp = text::substring(n.input, 18, 14);
    const TimeCheck check = MobTimeCheck(n.ctx, stamp, n.ctx.settings.MOBILE_CHECK, StampWindow::PastOnly);
    n.input = check.ok ? text::trim(text::substring(n.input, 37, 20)) : check.message;
    return n.input;
}

// Cards: the number up to the ETX, framing and NUL dropped; an RF number after 2 characters.
QString dadoCard(Normalization &n)
{
    const qsizetype etx = text::find(n.input, kEtx);
    QString tmp = text::trim(text::remove(text::left(n.input, etx), {kStx, kEtx, kNul}));
    if (n.is(InputType::RfCard))
        tmp = text::substring(tmp, 3);
    n.input = tmp;
    return n.input;
}

// RF: the card number is in the raw read's hex dump, 8 digits from position 7.
QString vevo(Normalization &n)
{
    return n.is(InputType::RfCard) ? text::substring(n.rawRead, 7, 8) : n.input;
}

QString unchanged(Normalization &n)
{
    return n.input;
}

} // namespace rules
