#pragma once

#include <QString>

struct Context;

// The user ID of the card with this RF serial number in 한세's database (DSN1), empty when
// there is none. Its log lines name the routine: "Get_RfUserId: ...".
QString Get_RfUserId(Context &ctx, const QString &serialNumber);
