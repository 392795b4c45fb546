// zavo: its mobile QR codes map to the user in the view VW_USERINFO_ETC2 of the site database
// (DSN2). No reader hands it a read today (docs/sites.md).
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/mobile_db_checks.h"
#include "identify/normalization.h"
#include "sites/site_rules.h"

namespace zavo {

QString normalize(Normalization &n)
{
    n.input = text::remove(n.input, {ctl::STX, ctl::ETX});
    if (n.is(InputType::MobileId))
        n.input = GetMobileDbData(n.ctx, n.input, QrTable::UserView, n.site);
    return n.input;
}

} // namespace zavo
