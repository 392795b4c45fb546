#pragma once

#include "channels/rf_read.h"

// The RF sites whose reader sends a card serial or a USIM identifier that the site's
// database (DSN1) turns into the user's number. Values from a read enter the SQL only as
// quoted literals.

// zo: card frames ("B" or "@" second) reformatted; USIM frames ("A") looked up in vw_gate.
QString zoRule(const RfRead &r);
// 원광: card frames (SI) checked against umcs_mast with the card's issue round; USIM frames
// (DLE) looked up there without it.
QString wonkwangRule(const RfRead &r);
// 한세: an 8-character serial number looked up by Get_RfUserId.
QString hanseRule(const RfRead &r);

// The user ID of the card with this RF serial number, empty when there is none.
QString Get_RfUserId(Context &ctx, const QString &serialNumber);
