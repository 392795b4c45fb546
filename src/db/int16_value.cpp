/*
 * Two ways to read a database text as a 16-bit number, both rounding through text::toInt16 and so
 * throwing overflow outside its range. leadingInt16 is lenient about trailing text; strictInt16
 * rejects it.
 */
#include "db/int16_value.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"


qint16 leadingInt16(const QString &text)
{
    // "12abc" gives 12 and "" gives 0; "40000" still throws overflow from toInt16.
    return text::toInt16(text::number(text.trimmed()));
}

qint16 strictInt16(const QString &text)
{
    bool ok = false;
    // The whole trimmed text must convert, so "12abc" and "" throw typeMismatch, while " 2.5 "
    // rounds to 2.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError::typeMismatch();
    return text::toInt16(v);
}
