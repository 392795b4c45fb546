#pragma once

#include <QString>

// Conversions of database texts to the record's 16-bit numbers, rounding halves to even.

// The number the trimmed text begins with (0 when none), as text::number reads it, rounded.
qint16 leadingInt16(const QString &text);

// The whole trimmed text as a number, rounded; throws RuntimeError::typeMismatch() when the
// text is empty or not a number, as a strict conversion does.
qint16 strictInt16(const QString &text);
