#pragma once

#include "identify/verdict.h"

#include <QString>
#include <optional>

struct Context;

// The tables that map a QR code to its user's ID, each read by one statement.
enum class QrTable {
    IdCardQr, // IDCARD_QR: QR_CODE -> PID
    UserView, // the user view VW_USERINFO_ETC2: QR_CODE -> BARCODE_NO
};

// The user's ID `table` holds for `code` in the database of `connection` (trimmed), nothing
// when the code is not there or the query failed.
std::optional<QString> qrTableUser(Context &ctx, const QString &connection, const QString &code,
                                   QrTable table = QrTable::IdCardQr);

// The checks of the sites that issue time-limited QR codes and keep them in IDCARD_QR of
// DSN1. Each takes the framed text of a read and returns the verdict: the user's ID, or a
// rejection ("TIME OVER", "INVALID ID", "INVALID QR"), which is delivered like an ID.

// A code whose last 14 characters are its issue time, valid from three minutes before now to
// three minutes after; a code starting with "F" is always valid.
Verdict qrInTimeWindow(Context &ctx, const QString &buffer);

// Codes that begin with a site marker and hold the time they are valid until at characters
// 19 to 32. `logName` names the site in the line of a code that is not in the table.
struct QrMarker {
    const char *marker;  // "_SG"
    const char *logName; // "서강대"
};
// The code follows an STX; a read without STX and marker is a card read, delivered cleaned.
Verdict qrValidUntil(Context &ctx, const QString &buffer, const QrMarker &site);
// The same check for a reader that sends the code without STX, with a numbered step trace.
Verdict qrValidUntilTraced(Context &ctx, QString buffer, const QrMarker &site);
