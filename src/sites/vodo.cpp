// vodo: its mobile QR codes carry a 12-character ID from position 15 and the 14-digit time
// they were shown before their last character, valid within MOBILE_CHECK seconds of now.
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "identify/time_check.h"
#include "sites/site_rules.h"
#include "startup/context.h"
#include "startup/write_log.h"

namespace vodo {

// QR: 12-character ID from position 15, its stamp the 14 characters before the last one.
QString normalize(Normalization &n)
{
    if (!n.is(InputType::MobileQr))
        return {};
    n.input = text::remove(n.input, {ctl::STX, ctl::ETX});
    const QString id = text::trim(text::substring(n.input, 15, 12));
    const QString stamp = text::left(text::right(n.input, 15), 14);
    const TimeCheck check = MobTimeCheck(n.ctx, stamp, n.ctx.settings.MOBILE_CHECK, StampWindow::BothSides);
    if (check.ok)
        return id;
    trace(n.ctx, QStringLiteral("MobTimeCheck: timeStr=[") + stamp + QStringLiteral("], tmpId=[") + id + u']');
    return check.message;
}

} // namespace vodo
