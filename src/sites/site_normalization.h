#pragma once

#include "core/input_type.h"

#include <QString>

struct Context;

// The site normalization of a decoded read: the site's rule (its row of the normalization
// table in sites/registry.cpp) rewrites `input` (in place, for most rules) by the site's card,
// barcode and QR formats and confirms it where the site asks (QR time window, site database,
// site web service). Returns the user ID, a substitute ID, a rejection text, a locker answer
// ("1|..." / "2|...") or the empty text (nothing to deliver). `rawRead` is read only by
// vevo's rule. Never lets an error escape: an error is its "GetNomalizeString: " line.
QString GetNomalizeString(Context &ctx, QString &input, InputType inputType, QString &rawRead);

// The main window's test call (a click on a product label): "5151401" as a barcode, the
// result discarded; only what the call logs shows.
void normalizationTestCall(Context &ctx);
