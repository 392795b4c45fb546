/*
 * Wraps GetNomalizeString as a reader channel's Normalizer, which a site's rule reaches through
 * SiteRead::normalize.
 */
#include "sites/site_read.h"

#include "core/runtime_error.h"
#include "sites/site_normalization.h"

Normalizer siteNormalizer(Context &ctx)
{
    // ctx is captured by reference, so the Context must outlive the returned normalizer.
    return [&ctx](QString &input, InputType inputType, QString &rawRead) {
        return GetNomalizeString(ctx, input, inputType, rawRead);
    };
}

QString SiteRead::normalize(QString text, InputType type, QString rawRead) const
{
    if (!normalizer)
        throw RuntimeError(0, QStringLiteral("site normalization is not available for [") + inputTypeName(type) + u']');
    return normalizer(text, type, rawRead);
}
