// The site tables against docs/sites.md: every LIB_NAME its table lists selects the rule it
// says on each reader and in the normalization, every row of every table is named there, and
// no row is hidden by an earlier one.
#include "sites/registry.h"
#include "startup/settings.h"

#include <QFile>
#include <QTest>

namespace {

struct Reader {
    const char *name;
    std::span<const Route> (*routes)();
};
const Reader kReaders[] = {{"barcode", barcodeRoutes}, {"mobile", mobileRoutes}, {"RF", rfRoutes}};

// The cells of the table under "## Which rule each site takes": LIB_NAME, one rule name per
// reader in the order of kReaders, then the normalization's.
QList<QStringList> documentedRows()
{
    QFile file(QStringLiteral(GATEBRIDGE_SITES_DOC));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString doc = QString::fromUtf8(file.readAll());
    const qsizetype start = doc.indexOf(QLatin1String("## Which rule each site takes"));
    QList<QStringList> rows;
    for (const QString &line : doc.mid(start).split(u'\n')) {
        if (line.startsWith(QLatin1String("## ")) && !rows.isEmpty())
            break;
        QStringList cells = line.split(u'|');
        if (cells.size() != 7 || line.contains(QLatin1String("---")) || line.contains(QLatin1String("LIB_NAME")))
            continue;
        cells = cells.mid(1, 5);
        for (QString &cell : cells)
            cell = cell.trimmed();
        rows << cells;
    }
    return rows;
}

Settings settingsOf(const QString &site)
{
    Settings settings;
    settings.LIB_NAME = site;
    return settings;
}

QString ruleName(const Reader &reader, const QString &site)
{
    return QString::fromUtf8(routeFor(reader.routes(), settingsOf(site)).name);
}

QString normalizationName(const QString &site)
{
    return QString::fromUtf8(normalizationFor(settingsOf(site)).name);
}

// Whether `column` of the documented rows names `name`.
bool documented(const QList<QStringList> &rows, int column, const char *name)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QStringList &row) { return row[column] == QString::fromUtf8(name); });
}

} // namespace

class TestSiteRegistry : public QObject {
    Q_OBJECT
private slots:
    void documentedSitesTakeTheirRules()
    {
        const QList<QStringList> rows = documentedRows();
        QVERIFY2(rows.size() > 20, "the table of docs/sites.md was not found");
        for (const QStringList &row : rows) {
            for (int reader = 0; reader < 3; ++reader)
                QVERIFY2(ruleName(kReaders[reader], row[0]) == row[reader + 1],
                         qPrintable(row[0] + u' ' + QLatin1String(kReaders[reader].name) + QStringLiteral(": ") +
                                    ruleName(kReaders[reader], row[0]) + QStringLiteral(", documented ") + row[reader + 1]));
            QVERIFY2(normalizationName(row[0]) == row[4],
                     qPrintable(row[0] + QStringLiteral(" normalization: ") + normalizationName(row[0]) +
                                QStringLiteral(", documented ") + row[4]));
        }
    }

    void everyRowIsDocumented()
    {
        const QList<QStringList> rows = documentedRows();
        for (int reader = 0; reader < 3; ++reader)
            for (const Route &route : kReaders[reader].routes())
                QVERIFY2(documented(rows, reader + 1, route.name),
                         qPrintable(QLatin1String(kReaders[reader].name) + QStringLiteral(" row ") +
                                    QString::fromUtf8(route.name) + QStringLiteral(" is not in docs/sites.md")));
        for (const NormalizationRoute &route : normalizationRoutes())
            QVERIFY2(documented(rows, 4, route.name), route.name);
    }

    void noRowIsHidden()
    {
        for (const Reader &reader : kReaders)
            QVERIFY2(hiddenSiteRows(reader.routes()).empty(), reader.name);
        QVERIFY(hiddenSiteRows(normalizationRoutes()).empty());
    }

    // The last row of each table takes every site the others leave.
    void everySiteHasARow()
    {
        for (const Reader &reader : kReaders)
            QVERIFY(reader.routes().back().match.everySite);
        QVERIFY(normalizationRoutes().back().match.everySite);
    }
};

QTEST_GUILESS_MAIN(TestSiteRegistry)
#include "test_site_registry.moc"
