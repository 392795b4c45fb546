/*
 * An except prefix rejects the site first. Otherwise it matches when it takes every site, when a
 * prefix matches, or when any contained text appears.
 */
#include "core/site_match.h"

bool SiteMatch::matches(const QString &site) const
{
    const auto startsWithAny = [&site](const QStringList &heads) {
        for (const QString &head : heads)
            if (site.left(head.size()) == head)
                return true;
        return false;
    };
    if (startsWithAny(except))
        return false;
    if (everySite || startsWithAny(prefixes))
        return true;
    for (const QString &text : contains)
        if (site.contains(text))
            return true;
    return false;
}
