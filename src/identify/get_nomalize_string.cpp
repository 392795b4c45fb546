#include "identify/get_nomalize_string.h"

#include "core/site_match.h"
#include "core/text_ops.h"
#include "identify/db_rules.h"
#include "identify/normalization.h"
#include "identify/text_rules.h"
#include "identify/web_rules.h"
#include "startup/context.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"

namespace {

struct NormalizeRow {
    SiteMatch match;
    NormalizeRule rule;
};

// Compared with the first four characters of the site name, in this order; first match wins.
// clang-format off
const NormalizeRow kNormalizeRows[] = {
    {{{"vodo"}},       rules::vodo},
    {{{"viru"}},       rules::viru},
    {{{"zera"}},       rules::zera},
    {{{"dida"}},       rules::dida},
    {{{"zare"}},       rules::zare},
    {{{"dizu"}},       rules::dizu},
    {{{"zu대학"}},     rules::zuUniversity},
    {{{"zuvo"}},       rules::zuvo},
    {{{"zavo"}},       rules::zavo},
    {{{"zo대학"}},     rules::zoUniversity},
    {{{"duze"}},       rules::duze},
    {{{"dovu"}},       rules::dovu},
    {{{"vaze"}},       rules::vaze},
    {{{"dizi"}},       rules::dizi},
    {{{"dado"}},       rules::dado},
    {{{"davi"}},       rules::davi},
    {{{"vuvu"}},       rules::vuvu},
    {{{"zaza"}},       rules::zaza},
    {{{"vevo"}},       rules::vevo},
    {{{"rudo"}},       rules::zaza},    // the same service as zaza
    {SiteMatch::any(), rules::unchanged},
};
// clang-format on

// The rule of the site: by the first four characters of its name, the default rule for a
// name shorter than four characters once trimmed.
NormalizeRule siteRule(const QString &site)
{
    return siteRow(kNormalizeRows, text::trim(site).size() >= 4 ? text::left(site, 4) : QString())->rule;
}

} // namespace

QString GetNomalizeString(Context &ctx, QString &input, InputType inputType, QString &rawRead)
{
    trace(ctx, QStringLiteral("GetNomalizeString: InPutStr=[") + input + QStringLiteral("], inputType=[") + inputTypeName(inputType) + u']');
    const QString &site = ctx.settings.LIB_NAME;
    Normalization call(ctx, site, input, inputType, rawRead);
    QString result;
    const NormalizeRule rule = siteRule(site);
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
