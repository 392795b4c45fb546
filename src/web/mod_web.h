#pragma once

#include "startup/context.h"

#include <QString>

// The QR authorization of site dovu: the address below on the server of the [LOCAL] key
// QR_AUTH_URL, with the QR code (percent-encoded where it would change the URL) in
// place of #CODE_DATA#.
inline constexpr const char *kQrAuthPath = "/mobile/MA/api_authorization.php?qr_code=#CODE_DATA#";
// The authorization ends its wait after this much elapsed time.
inline constexpr qint64 kQrAuthLimitMs = 20000;

// Whether a site's service authorizes QR codes at QR_AUTH_URL.
enum class QrAuthorization { Offered, NotOffered };

// Authorizes `qrCode` by POST and returns the user code, or empty when the authorization
// does not succeed; `replyText` then says why (empty on success). Sets ctx.LastErrorText on
// every outcome of a sent request. A site that offers no authorization sends nothing and
// is answered "정의되지 않은 기관".
QString IDO_QR_WEB(Context &ctx, const QString &qrCode, QString &replyText, QrAuthorization authorization);
