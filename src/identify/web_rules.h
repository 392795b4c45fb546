#pragma once

#include "identify/normalization.h"

// Rules that ask a site web service for the user ID.
namespace rules {
QString zuUniversity(Normalization &n);
QString dovu(Normalization &n);
QString dado(Normalization &n);
QString davi(Normalization &n);
QString zaza(Normalization &n); // and rudo, which asks the same kind of service
} // namespace rules
