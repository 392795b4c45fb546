#pragma once

#include <QString>

struct Context;

// The user ID a plain QR code maps to in the site database DSN2: PID of IDCARD_QR (at zavo
// BARCODE_NO of VW_USERINFO_ETC2), trimmed; "INVALID DATA" when the code is not there, the
// QR code itself on an error.
QString GetMobileDbData(Context &ctx, const QString &qrCode);

// The user ID inside an encrypted QR code of site zo대학, checked against the user's mobile
// card record UMCS_MAST in DSN2 ("O": the Oracle statement, anything else SQL Server's).
// The verdict goes to ctx.MobileCheckMsg: empty when the QR is accepted, else
// "UN REGISTERED ID", "TIME EXCEED QR" (outside MOBILE_CHECK seconds, 60 when not positive,
// of the database server's clock), "INCORRECT ISSUED QR" or "LOST QR". On an error the line
// is logged, `failed` (when given) set, and the ID as far as it was read returned.
QString ZedoriMobileCheckByDB(Context &ctx, const QString &qrCode, const QString &dbKind, bool *failed = nullptr);
