#pragma once

#include "core/input_type.h"

#include <QString>
#include <functional>

struct Context;

// The site normalization a channel hands a decoded read to: (input, input type, raw read),
// the input rewritten in place, the result returned.
using Normalizer = std::function<QString(QString &input, InputType inputType, QString &rawRead)>;

// The real one: GetNomalizeString on `ctx`. Channels start with it.
Normalizer siteNormalizer(Context &ctx);

// `normalizer`'s result for `buffer` with `inputType` and `rawRead`. A channel whose
// normalization was taken away refuses the read with an error rather than delivering it
// unchecked.
QString normalizeRead(const Normalizer &normalizer, QString &buffer, InputType inputType, QString &rawRead);
