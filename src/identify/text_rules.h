#pragma once

#include "identify/normalization.h"

// Rules that work on the read's text alone (and the QR time window on the PC's clock).
namespace rules {
QString vodo(Normalization &n);
QString viru(Normalization &n);
QString zera(Normalization &n);
QString zuvo(Normalization &n);
QString duze(Normalization &n);
QString vaze(Normalization &n);
QString dadoCard(Normalization &n); // the non-QR half of dado; the QR half asks the web
QString vevo(Normalization &n);
QString unchanged(Normalization &n);
} // namespace rules
