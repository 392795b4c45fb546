#include "channels/normalizer.h"

#include "core/runtime_error.h"
#include "identify/get_nomalize_string.h"

Normalizer siteNormalizer(Context &ctx)
{
    return [&ctx](QString &input, const QString &inputType, QString &rawRead) {
        return GetNomalizeString(ctx, input, inputType, rawRead);
    };
}

QString normalizeRead(const Normalizer &normalizer, QString &buffer, const QString &inputType, QString &rawRead)
{
    if (!normalizer)
        throw RuntimeError(0, QStringLiteral("site normalization is not available for [") + inputType + u']');
    return normalizer(buffer, inputType, rawRead);
}
