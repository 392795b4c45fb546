#pragma once

#include "identify/mobile_qr_table.h"
#include "identify/time_check.h"

#include <QString>

struct Context;
struct Normalization;

// The user ID a plain QR code maps to in `table` of the site database DSN2, trimmed;
// "INVALID DATA" when the code is not there, the QR code itself on an error. The lines it
// logs name the site by the first two characters of `site` (the site name).
QString GetMobileDbData(Context &ctx, const QString &qrCode, QrTable table, const QString &site);

// The verdict of an encrypted mobile card QR: the user ID inside it (as far as it was read),
// why the card record refuses it (empty when accepted), and whether the check ended on an
// error (its line logged).
struct MobileCardCheck {
    QString userId;
    QString verdict;
    bool failed = false;
};

// The user ID inside an encrypted QR code of site zo대학, checked against the user's mobile
// card record UMCS_MAST in DSN2 ("O": the Oracle statement, anything else SQL Server's). The
// verdict is "UN REGISTERED ID", "TIME EXCEED QR" (outside MOBILE_CHECK seconds, 60 when not
// positive, of the database server's clock), "INCORRECT ISSUED QR" or "LOST QR".
MobileCardCheck ZedoriMobileCheckByDB(Context &ctx, const QString &qrCode, const QString &dbKind);

// A QR within MOBILE_CHECK seconds of now, its stamp at `place`, mapped to its user ID by
// IDCARD_QR (the call's input becomes the ID, CR dropped and trimmed); the time check's verdict.
TimeCheck timedQrToId(Normalization &n, StampPlace place);
