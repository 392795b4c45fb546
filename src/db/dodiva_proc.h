#pragma once

#include "db/user_record.h"

#include <QString>

struct Context;

// The place a card check runs for: the site name (IN_PLACE is its first five characters, or
// "TEST" when it is blank; IN_PLACECODE the rest from its seventh) and how its database differs.
struct CardCheckSite {
    QString name;
    bool computingCentre = false; // the procedure without the schema prefix, place code "전산원"
    bool plainProbe = false;      // the connection wakes with "select 1", not "select * from dual"
};

// Checks the card in `record` (CardIdNo, CardIssueDegree, CardKind, CheckDigit) with the
// card issuer's procedure USP_CARDCHECK on `connection` and fills the record from its nine
// outputs. True when the procedure's result is "1"; false on any other answer or error.
bool Dodiva_Proc(Context &ctx, UserRecord &record, const QString &connection, const CardCheckSite &site);
