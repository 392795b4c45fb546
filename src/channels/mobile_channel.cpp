#include "channels/mobile_channel.h"

#include "channels/control_chars.h"
#include "channels/delivery.h"
#include "channels/read_limits.h"
#include "core/site_match.h"
#include "core/text_ops.h"
#include "identify/mobile_qr_table.h"
#include "identify/mobile_stamped_id.h"
#include "identify/mobile_web_check.h"
#include "platform/serial_port.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"
#include "web/web_settings.h"

namespace {

const QString kErrorWhere = QStringLiteral("MSCommMobile_OnComm");

// The first characters of `buffer`, Latin letters upper-cased (other characters of a read
// have no upper case: bytes from 128 up are kept as characters of their own).
QString upper(const QString &buffer, qsizetype count) { return buffer.left(count).toUpper(); }

// ---- the default chain: the site normalization with an input type taken from the read ----

enum class Cleaning { None, FramingAndLineEnds };

struct DefaultRow {
    SiteMatch match;
    Cleaning cleaning;
    bool (*test)(const QString &buffer);
    InputType typeIfTrue;  // None: no call, the buffer is the result
    InputType typeIfFalse;
};

// The tests, on the read as the row's cleaning leaves it.
bool always(const QString &) { return true; }
bool startsSW(const QString &b) { return upper(b, 2) == u"SW"; }
bool mmAt2(const QString &b) { return text::substring(b, 2, 2).toUpper() == u"MM"; }
bool startsSY(const QString &b) { return upper(b, 2) == u"SY"; }
bool startsJJ(const QString &b) { return upper(b, 2) == u"JJ"; }
bool starts_HU(const QString &b) { return upper(b, 3) == u"_HU"; }
bool startsSYOrLong(const QString &b) { return startsSY(b) || b.size() > 30; }
bool starts_KW(const QString &b) { return upper(b, 3) == u"_KW"; }
bool startsStx_CJ(const QString &b) { return b.startsWith(ctl::STX + QStringLiteral("_CJ")); }
bool startsKH(const QString &b) { return b.startsWith(u"KH"); } // upper case only
bool starts_SW(const QString &b) { return upper(b, 3) == u"_SW" || upper(b, 4) == ctl::STX + QStringLiteral("_SW"); }
bool longerThan30(const QString &b) { return b.size() > 30; }

// clang-format off
const DefaultRow kDefaultRows[] = {
    // match           cleaning                      test            true   false
    {{{"zera"}},       Cleaning::None,               always,         InputType::MobileId, InputType::None},
    {{{"zare"}},       Cleaning::None,               startsSW,       InputType::MobileQr, InputType::Card},
    {{{"dida"}},       Cleaning::None,               mmAt2,          InputType::MobileQr, InputType::Card},
    {{{"dizu"}},       Cleaning::None,               startsSY,       InputType::MobileQr, InputType::None},
    {{{"zu대학"}},     Cleaning::None,               startsJJ,       InputType::MobileQr, InputType::Card},
    {{{"dovu"}},       Cleaning::FramingAndLineEnds, starts_HU,      InputType::MobileQr, InputType::Card},
    {{{"vaze"}},       Cleaning::FramingAndLineEnds, startsSYOrLong, InputType::MobileQr, InputType::Card},
    {{{"dado"}},       Cleaning::FramingAndLineEnds, starts_KW,      InputType::MobileQr, InputType::None},
    {{{"davi"}},       Cleaning::None,               startsStx_CJ,   InputType::MobileId,  InputType::Card},
    {{{"vuvu"}},       Cleaning::None,               startsKH,       InputType::MobileId,  InputType::Card},
    {{{"zaza"}},       Cleaning::None,               starts_SW,      InputType::MobileId,  InputType::Card},
    {{{"rudo"}},       Cleaning::None,               longerThan30,   InputType::MobileId,  InputType::Card},
    {SiteMatch::any(), Cleaning::None,               nullptr,        InputType::None, InputType::None},
};
// clang-format on

QString defaultChain(MobileChannel &c, QString &buffer)
{
    const DefaultRow &row = *siteRow(kDefaultRows, c.context().settings.LIB_NAME);
    if (row.cleaning == Cleaning::FramingAndLineEnds)
        buffer = text::remove(buffer, {ctl::STX, ctl::ETX, ctl::CR, ctl::LF});
    if (!row.test)
        return buffer;
    const InputType type = row.test(buffer) ? row.typeIfTrue : row.typeIfFalse;
    return type == InputType::None ? buffer : c.normalize(buffer, type);
}

// ---- the rules of the first-level site choice ----

using Rule = QString (*)(MobileChannel &, QString &);

constexpr MobileWebSite kZoWeb{&clsHAKSA_BT::Mobile_WebProc, webClientAddress, "zo", false};
constexpr MobileWebSite kVuWeb{&clsHAKSA_BT::Mobile_WebProc_vu, webClientAddress, "vu", true};
constexpr MobileWebSite kWonkwangWeb{&clsHAKSA_BT::Mobile_WebProc_원광, webClientAddressWonkwang, "원광", true};
template <const MobileWebSite &site>
QString webCheck(MobileChannel &c, QString &b) { return mobileWebCheck(c.context(), b, site); }

constexpr QrMarker kSogangQr{"_SG", "서강대"};
constexpr QrMarker kSejongQr{"_SJ", "세종대"};
constexpr QrMarker kVezQr{"_KS", "VEZ"};
template <const QrMarker &site>
QString qrUntil(MobileChannel &c, QString &b) { return qrValidUntil(c.context(), b, site); }

QString qrWindow(MobileChannel &c, QString &b) { return qrInTimeWindow(c.context(), b); }
QString qrUntilTraced(MobileChannel &c, QString &b) { return qrValidUntilTraced(c.context(), b, kVezQr); }
QString stampedId(MobileChannel &c, QString &b) { return stampedMobileId(c.context(), b); }
QString asQr(MobileChannel &c, QString &b) { return c.normalize(b, InputType::MobileQr); }
// a mobile ID carries "M" as its second character (upper case only); anything else is a card
QString mobileIdOrCard(MobileChannel &c, QString &b)
{
    return c.normalize(b, text::substring(b, 2, 1) == u"M" ? InputType::MobileId : InputType::Card);
}
// the card number sits after ten characters of header, sixteen digits at most
QString fixedCut(MobileChannel &, QString &b)
{
    return text::left(text::substring(text::remove(b, {QChar(1), ctl::STX, ctl::ETX}), 11), 16);
}

struct MobileRow {
    SiteMatch match;
    int limit;                // empty polls before a read without ETX ends
    const char *beforeBuffer; // trace of the framed text before the rule; null: none
    const char *beforeHex;    // trace of the bytes' hex dump; null: none
    Rule rule;
    const char *afterBuffer;  // trace of the result; null: the rule writes its own
};

// The vu row leaves out names that begin with vuvu: that site takes the default chain.
// clang-format off
const MobileRow kMobileRows[] = {
    // match              limit before buffer              before hex                       rule                    after buffer
    {{{"zo"}},            3000, "zo before buff=[",        nullptr,                         webCheck<kZoWeb>,       "after buff=["},
    {{{"vu"}, {"vuvu"}},  1000, "before buff=[",           nullptr,                         webCheck<kVuWeb>,       nullptr},
    {{{"원광"}},          1000, "원광 before buff=[",      "원광 :Comm[ before Hexbuff=[", webCheck<kWonkwangWeb>, nullptr},
    {{{"덕성"}},          3000, "덕성 before buff=[",      "덕성 :Comm[ before Hexbuff=[", qrWindow,               "after buff=["},
    {{{"한세"}},          1000, "before buff=[",           nullptr,                         stampedId,              "after buff=["},
    {{{"세명"}},          3000, "세명 before Ascbuff=[",   "세명 before Hexbuff=[",         asQr,                   "세명 after buff=["},
    {{{"서강"}},          3000, "서강 before buff=[",      "서강 :Comm[ before Hexbuff=[", qrUntil<kSogangQr>,     "after buff=["},
    {{{"세종"}},          3000, "세종 before buff=[",      "세종 :Comm[ before Hexbuff=[", qrUntil<kSejongQr>,     "after buff=["},
    {{{"KD"}},            3000, "VEZ before buff=[",       "VEZ :Comm[ before Hexbuff=[",  qrUntilTraced,          "after buff=["},
    {{{"전주"}},          3000, "전주 before Ascbuff=[",   "전주 before Hexbuff=[",         mobileIdOrCard,         "전주 after buff=["},
    {{{"카보"}},          3000, nullptr,                   nullptr,                         fixedCut,               "after buff=["},
    {SiteMatch::any(),    3000, "Before Mobile Ascbuff=[", "Before Mobile Hexbuff=[",       defaultChain,           "After Mobile buff=["},
};
// clang-format on

void traceValue(Context &ctx, const char *prefix, const QString &value)
{
    if (prefix)
        trace(ctx, QString::fromUtf8(prefix) + value + u']');
}

} // namespace

MobileChannel::MobileChannel(Context &ctx, SerialPort &port, Delivery &delivery)
    : GetNomalizeString(siteNormalizer(ctx)), m_ctx(ctx), m_port(port), m_delivery(delivery), m_frames(maxReadBytes(ctx))
{
}

void MobileChannel::comReadMobile_OnComm(int commEvent)
{
    if (commEvent != SerialPort::kReceive)
        return;
    trace(m_ctx, QStringLiteral("comReadMobile: Event Start !!"));
    do {
        QString failure;
        runGuarded(m_ctx, kErrorWhere, [this] { handleRead(); }, ErrorRecord::LineOnly, &failure);
        m_delivery.endRead(ResultBox::Mobile, failure);
    } while (m_frames.hasPending());
}

void MobileChannel::handleRead()
{
    const MobileRow &row = *siteRow(kMobileRows, m_ctx.settings.LIB_NAME);
    FrameSpec frame{FrameSpec::End::Etx, row.limit};
    frame.keepHex = row.beforeHex != nullptr;
    const ReadBuffer read = m_frames.read(m_port, frame);
    m_delivery.beginRead(ResultBox::Mobile, read);
    if (refuseTooLong(m_ctx, read, kErrorWhere))
        return;
    QString buffer = read.text;
    traceValue(m_ctx, row.beforeBuffer, buffer);
    traceValue(m_ctx, row.beforeHex, read.hex);
    buffer = row.rule(*this, buffer);
    traceValue(m_ctx, row.afterBuffer, buffer);
    m_delivery.DeliverResult(buffer, ResultBox::Mobile);
}

QString MobileChannel::normalize(QString &buffer, InputType inputType)
{
    QString raw;
    return normalizeRead(GetNomalizeString, buffer, inputType, raw);
}
