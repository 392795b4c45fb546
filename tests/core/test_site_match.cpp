// Site choice by the site name: prefixes, exceptions, contained names, first match wins.
#include "core/site_match.h"

#include <QTest>

namespace {

// A SiteMatch paired with the number the test expects, so the result shows which row siteRow
// picked.
struct Row {
    SiteMatch match;
    int rule;
};

// clang-format off
const Row kRows[] = {
    {{{"zu"}, {"zuvo"}},          1},
    {{{"서울", "dizi", "zera"}},   2},
    {{{"vu"}, {"vuvu"}},          3},
    {{{}, {}, {"rariruv"}},       4},
    {{{"zuvo"}},                  5},
    {SiteMatch::any(),            6},
};
// clang-format on

} // namespace

class TestSiteMatch : public QObject {
    Q_OBJECT
private slots:
    void firstMatchWins_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("rule");
        QTest::newRow("two-character prefix") << "zu대학" << 1;
        // The "zuvo" exception makes row 1 pass over this site, so the search goes on and row 5's
        // "zuvo" prefix takes it.
        QTest::newRow("exception skips the row") << "zuvo도서관" << 5;
        QTest::newRow("Korean prefix") << "서울대" << 2;
        QTest::newRow("extra four-character name") << "zera" << 2;
        QTest::newRow("case-sensitive") << "ZU" << 6;
        QTest::newRow("shorter than the prefix") << "z" << 6;
        // "vuvu" is row 3's exception, and no row but the last matches it, so it falls through to
        // row 6.
        QTest::newRow("vuvu is not vu") << "vuvu" << 6;
        QTest::newRow("vu대학") << "vu대학" << 3;
        QTest::newRow("contained name") << "xrariruvx" << 4;
        QTest::newRow("empty site") << "" << 6;
    }
    void firstMatchWins()
    {
        QFETCH(QString, site);
        QFETCH(int, rule);
        // siteRow's pointer is used with no null check: kRows ends with SiteMatch::any(), which
        // the empty-site case shows takes a site that nothing else matches.
        QCOMPARE(siteRow(kRows, site)->rule, rule);
    }

    void hiddenRowsAreFound()
    {
        QCOMPARE(hiddenSiteRows(kRows), std::vector<int>{});
        // Every site that starts with "zuvo" also starts with "zu", so the second row (index 1)
        // can never be chosen. "zera" does not start with "zu", so the third row stays reachable.
        const Row shadowed[] = {{{{"zu"}}, 1}, {{{"zuvo"}}, 2}, {{{"zera"}}, 3}};
        QCOMPARE(hiddenSiteRows(shadowed), std::vector<int>{1});
    }
};

QTEST_GUILESS_MAIN(TestSiteMatch)
#include "test_site_match.moc"
