#include "db/int16_value.h"

#include "core/runtime_error.h"
#include "core/text_ops.h"

#include <cmath>
#include <limits>

qint16 roundToInt16(double value)
{
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    if (!(r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max()))
        throw RuntimeError::overflow();
    return qint16(r);
}

qint16 leadingInt16(const QString &text)
{
    return roundToInt16(text::number(text.trimmed()));
}

qint16 strictInt16(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError::typeMismatch();
    return roundToInt16(v);
}
