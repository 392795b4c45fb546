#pragma once

#include "startup/context.h"

#include <QString>

// The QR authorization of site dovu: the address below on the server of the [LOCAL] key
// QR_AUTH_URL, with the QR code (percent-encoded where it would change the URL) in
// place of #CODE_DATA#.
inline constexpr const char *kQrAuthPath = "/mobile/MA/api_authorization.php?qr_code=#CODE_DATA#";
// The authorization ends its wait after this much elapsed time.
inline constexpr qint64 kQrAuthLimitMs = 20000;

// Authorizes `qrCode` by POST and returns the user code, or empty when the authorization
// does not succeed; `replyText` then says why (empty on success). Sets ctx.LastErrorText on
// every outcome of a sent request.
QString IDO_QR_WEB(Context &ctx, const QString &qrCode, QString &replyText);
