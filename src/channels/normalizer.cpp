/*
 * Builds the channels' normalizer on GetNomalizeString and calls it, refusing a read when the
 * normalizer is empty.
 */
#include "channels/normalizer.h"

#include "core/runtime_error.h"
#include "identify/get_nomalize_string.h"

Normalizer siteNormalizer(Context &ctx)
{
    // The context is captured by reference, so it must outlive the normalizer.
    return [&ctx](QString &input, InputType inputType, QString &rawRead) {
        return GetNomalizeString(ctx, input, inputType, rawRead);
    };
}

QString normalizeRead(const Normalizer &normalizer, QString &buffer, InputType inputType, QString &rawRead)
{
    // An empty function throws instead of passing the read on unchecked.
    if (!normalizer)
        throw RuntimeError(0, QStringLiteral("site normalization is not available for [") + inputTypeName(inputType) + u']');
    return normalizer(buffer, inputType, rawRead);
}
