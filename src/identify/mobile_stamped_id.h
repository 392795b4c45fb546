#pragma once

#include "identify/verdict.h"

#include <QString>

struct Context;

// A mobile ID that carries the time it was shown: a 14-digit stamp yyyymmddhhnnss followed by
// the user ID. The ID is valid within MOBILE_CHECK seconds either side of now, else the read
// is rejected as "Mobile Time Exceed". A read of at most 14 characters carries no stamp and is the
// result as it is. Throws RuntimeError::typeMismatch() for a MOBILE_CHECK that is no number.
Verdict stampedMobileId(Context &ctx, const QString &buffer);
