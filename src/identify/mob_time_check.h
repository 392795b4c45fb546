#pragma once

#include <QString>

struct Context;

// Whether a QR code's 14-digit local timestamp "yyyymmddhhnnss" lies in the window of
// `interval` seconds around the PC's clock (ctx.clock): both sides, or only the past with
// `pastOnly` (a stamp in the future passes); an interval of 0 or less reads the stamp as an
// expiry moment, valid until then. At dida and dizu `stamp` is the whole QR text, whose stamp
// ends five characters before its end. A failed check sets ctx.TimeCheckMsg to
// "Mobile Time Exceed"; an error (too short a QR, an interval that is not a plain number)
// logs its line and gives false without it.
bool MobTimeCheck(Context &ctx, const QString &stamp, const QString &interval, bool pastOnly);

// The seconds of an interval text for date arithmetic: a plain number, rounded; throws
// RuntimeError::typeMismatch() for anything else ("30s").
qint64 intervalSeconds(const QString &interval);

// A moment as the stamps are written: "yyyymmddhhnnss".
inline constexpr const char *kStampFormat = "yyyyMMddHHmmss";
