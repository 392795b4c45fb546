#pragma once

#include "db/user_record.h"

#include <QString>

struct Context;

// Checks the card in `record` (CardIdNo, CardIssueDegree, CardKind, CheckDigit) with the
// card issuer's procedure USP_CARDCHECK on `connection` and fills the record from its nine
// outputs. True when the procedure's result is "1"; false on any other answer or error.
bool Dodiva_Proc(Context &ctx, UserRecord &record, const QString &connection);
