#pragma once

#include "identify/normalization.h"

// Rules that confirm or look up the read in a site database (DSN1, DSN2).
namespace rules {
QString dida(Normalization &n);
QString zare(Normalization &n);
QString dizu(Normalization &n);
QString zavo(Normalization &n);
QString zoUniversity(Normalization &n);
QString dizi(Normalization &n);
QString vuvu(Normalization &n);
} // namespace rules
