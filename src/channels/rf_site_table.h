#pragma once

#include "channels/read_frame.h"
#include "channels/rf_read.h"
#include "core/site_match.h"

#include <span>

// One row of the RF channel's dispatch: the sites it serves, how their reads are framed
// and the rule that turns a read into the result. `variant` takes the place of `rule` for
// the sites of `variantMatch`; a row without a rule for a site leaves its port unread.
struct RfRow {
    const char *name; // the row's rule, as docs/sites.md names it
    SiteMatch match;
    FrameSpec frame;
    RfRule rule;
    SiteMatch variantMatch = {};
    RfRule variant = nullptr;

    // The rule for `site`, null when the site has none.
    RfRule ruleFor(const QString &site) const { return variantMatch.matches(site) ? variant : rule; }
};

// The rows in the order they are tried; the last serves every other site.
std::span<const RfRow> rfSiteRows();

// Row 11's variant at zare, row 13 (광운) and the rule of every other site.
QString zareRule(const RfRead &r);
QString kwangwoonRule(const RfRead &r);
QString genericRule(const RfRead &r);
