#pragma once

#include "db/run_sql_dsn.h"
#include "sites/site_read.h"

// The database steps the RF sites with a card table share.

// `sql` on the site database DSN1 with `value` bound in place of `placeholder`.
SqlRows siteQuery(const SiteRead &r, const QString &sql, const QString &placeholder, const QString &value);

// Field 0 of the first row, trimmed: the user's number. A NULL there is no number, and the
// read ends with an error instead of handing on an empty or made-up ID.
QString userNumber(const SqlRows &rows);
