#pragma once

#include <QString>
#include <QStringList>
#include <iterator>
#include <vector>

// Which sites a rule serves, read from the site name (LIB_NAME). Sites are told apart by the
// first two or four characters of the name, compared exactly and case-sensitively. Some site
// names were renamed so that a plain prefix test no longer picks the rule the site takes:
// `except` takes such names away from a row (their prefix is compared the same way), and
// `contains` adds names that hold a text anywhere. This is the only code that looks at the
// site name for a site choice.
struct SiteMatch {
    QStringList prefixes;      // e.g. {"zu"} or {"dizi", "zera"}
    QStringList except = {};   // prefixes that never take this row, e.g. {"zuvo"}
    QStringList contains = {}; // texts anywhere in the name that take this row too
    bool everySite = false;    // the default row that closes a table

    bool matches(const QString &site) const;
    // The names this row is written for: its prefixes and contained texts, for tests that
    // look for rows an earlier row hides.
    QStringList names() const { return prefixes + contains; }

    static SiteMatch any() { return {{}, {}, {}, true}; }
};

// The first row of an ordered site table whose `match` takes `site`; null when none does.
// Every table is read top to bottom and the first match wins, so the order of rows matters
// wherever one row's names begin with another's prefix.
template <typename Rows>
auto siteRow(const Rows &rows, const QString &site) -> decltype(&*std::begin(rows))
{
    for (const auto &row : rows)
        if (row.match.matches(site))
            return &row;
    return nullptr;
}

// Indexes of rows that can never be chosen: each of their names is taken by an earlier row.
template <typename Rows>
std::vector<int> hiddenSiteRows(const Rows &rows)
{
    std::vector<int> hidden;
    int index = 0;
    for (auto row = std::begin(rows); row != std::end(rows); ++row, ++index) {
        const QStringList names = row->match.names();
        if (names.isEmpty())
            continue;
        bool allTaken = true;
        for (const QString &name : names) {
            bool taken = false;
            for (auto earlier = std::begin(rows); earlier != row && !taken; ++earlier)
                taken = earlier->match.matches(name);
            allTaken = allTaken && taken;
        }
        if (allTaken)
            hidden.push_back(index);
    }
    return hidden;
}
