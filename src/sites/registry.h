#pragma once

#include "core/read_buffer.h"
#include "core/site_match.h"
#include "sites/site_read.h"

#include <span>

// What a site does with one reader's reads: the three steps of site_read.h.
struct ReaderRule {
    Describe describe; // may be null
    Decode decode;
    Identify identify;
};

// One row of a reader's site table: the sites it serves, how their reads are framed and the
// rule that handles them. A row without a rule leaves the site's port unread.
struct Route {
    const char *name; // the rule's name, as docs/sites.md names it
    SiteMatch match;
    FrameSpec frame;
    const ReaderRule *rule;
};

// Each reader's site table, in the order its rows are tried; the last serves every other site.
std::span<const Route> barcodeRoutes();
std::span<const Route> mobileRoutes();
std::span<const Route> rfRoutes();

// The row of `routes` that serves the site the settings name (LIB_NAME).
const Route &routeFor(std::span<const Route> routes, const Settings &settings);

struct Normalization;

// One row of the site normalization's table: the sites it serves and their rule, which turns
// the call's read into the result (identify/normalization.h).
struct NormalizationRoute {
    const char *name; // as docs/sites.md names it
    SiteMatch match;
    QString (*rule)(Normalization &);
};

std::span<const NormalizationRoute> normalizationRoutes();

// The row of the site the settings name: by the first four characters of LIB_NAME, the
// generic row for a name shorter than four characters once trimmed.
const NormalizationRoute &normalizationFor(const Settings &settings);
