// dida: a mobile QR code carries "MM" at positions 2-3 (either case), on the mobile and the
// barcode reader alike; RF cards go to the normalization as they are.
// Its normalization takes the ID and issue number from a card, checks a QR's time window and
// maps it by IDCARD_QR (DSN2), and in locker mode answers with the locker outcome of the user
// checks.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/locker_outcome.h"
#include "identify/mobile_db_checks.h"
#include "identify/normalization.h"
#include "identify/time_check.h"
#include "sites/generic.h"
#include "sites/site_rules.h"
#include "startup/context.h"

namespace dida {

namespace {

InputType qrOrCard(const QString &b)
{
    return text::substring(b, 2, 2).toUpper() == u"MM" ? InputType::MobileQr : InputType::Card;
}

Decoded barcodeDecode(const DecodeInput &in)
{
    Decoded d = generic::cleanedBarcode(in, InputType::Card);
    if (d.inputType != InputType::None)
        d.inputType = qrOrCard(d.text);
    return d;
}

Decoded mobileDecode(const DecodeInput &in) { return {in.read.text, qrOrCard(in.read.text)}; }
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }

} // namespace

const ReaderRule barcode{generic::describeBarcode, barcodeDecode, generic::identifyBarcode};
const ReaderRule mobile{generic::describeMobile, mobileDecode, generic::identifyMobile};
const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

namespace {

bool lockerMode(const Context &ctx) { return ctx.settings.S_LOCKER_YN == u"Y"; }

qint16 issueNo(const QString &text) { return text::toInt16(text::number(text::trim(text::right(text, 2)))); }

// The read's ID for the gate, or in locker mode the locker's answer for the record.
QString idOrLockerOutcome(Normalization &n)
{
    if (lockerMode(n.ctx))
        n.input = lockerOutcome(n.ctx, n.record);
    return n.input;
}

} // namespace

QString normalize(Normalization &n)
{
    if (n.is(InputType::RfCard)) {
        n.input = textBeforeEtx(n.input);
        n.record.UserId = text::substring(n.input, 7, 8);
        n.record.ReadIssueNo = issueNo(n.input);
        if (!lockerMode(n.ctx))
            n.input = text::substring(n.input, 7, 8) + text::trim(text::right(n.input, 2));
        return idOrLockerOutcome(n);
    }
    if (n.is(InputType::Card)) {
        n.input = text::trim(text::remove(n.input, {ctl::CR, ctl::LF}));
        n.record.UserId = text::left(n.input, n.input.size() - 2);
        n.record.ReadIssueNo = issueNo(n.input);
        return idOrLockerOutcome(n);
    }
    if (!n.is(InputType::MobileQr))
        return {};
    n.input = text::remove(n.input, ctl::CR);
    const TimeCheck check = MobTimeCheck(n.ctx, n.input, n.ctx.settings.MOBILE_CHECK, StampWindow::BothSides,
                                         StampPlace::BeforeLastFive);
    if (!check.ok) {
        const QString r = text::substring(n.input, 4);
        n.withoutExitLine = true;
        return QStringLiteral("2|") + text::trim(text::left(r, r.size() - 19)) + u'^' + check.message;
    }
    n.input = GetMobileDbData(n.ctx, n.input, QrTable::IdCardQr, n.site);
    n.record.UserId = n.input;
    n.record.ReadIssueNo = 99;
    return idOrLockerOutcome(n);
}

} // namespace dida
