#pragma once

#include <QString>

struct Context;
class clsHAKSA_BT;

// A site whose web service confirms a mobile ID card: its check operation, its client
// address text, its name in the log lines, and whether its "after buff" trace comes before
// the check (else the channel writes it after).
struct MobileWebSite {
    bool (clsHAKSA_BT::*check)(const QString &, const QString &, const QString &);
    QString (*clientAddress)(const Context &);
    const char *name;
    bool traceBeforeCheck;
};

// Sends the read (its lines are the card's fields) to the site's web service. Accepted: the
// user ID the service answered. Refused or failed: the read's own fields 1 to 3 (1 and 2 when
// it has only three lines); a read of fewer than three lines throws
// RuntimeError::subscriptOutOfRange(), so nothing is delivered.
QString mobileWebCheck(Context &ctx, QString buffer, const MobileWebSite &site);
