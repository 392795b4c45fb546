/*
 * Runs the normalization rule chosen from LIB_NAME on one decoded read and traces its input and
 * result.
 */
#include "sites/site_normalization.h"

#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/registry.h"
#include "startup/context.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

QString GetNomalizeString(Context &ctx, QString &input, InputType inputType, QString &rawRead)
{
    trace(ctx, QStringLiteral("GetNomalizeString: InPutStr=[") + input + QStringLiteral("], inputType=[") +
                   inputTypeName(inputType) + u']');
    Normalization call(ctx, ctx.settings.LIB_NAME, input, inputType, rawRead);
    QString result;
    // The row is looked up on every call from the current settings rather than kept between reads.
    const auto rule = normalizationFor(ctx.settings).rule;
    // result is set only when the rule returns, so a failed guarded run hands back the empty text;
    // a rule that sets withoutExitLine also skips the ReturnStr line.
    if (!runGuarded(ctx, QStringLiteral("GetNomalizeString"), [&] { result = rule(call); }) || call.withoutExitLine)
        return result;
    trace(ctx, QStringLiteral("GetNomalizeString: ReturnStr=[") + result + u']');
    return result;
}

void normalizationTestCall(Context &ctx)
{
    QString input = QStringLiteral("5151401"), rawRead;
    GetNomalizeString(ctx, input, InputType::Card, rawRead);
}
