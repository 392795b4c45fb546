/*
 * Adds rows for the data sources DSN1 to DSN3, for SQL1 and BLOCK_SQL compiled on DSN1, and for
 * two web addresses. A single Connects instance serves all five data-source rows and caches the
 * result for each connection text. The query rows therefore reuse DSN1's outcome and skip when it
 * did not connect, instead of waiting through another login timeout. A web row sends one GET
 * request and fails only on an exception or a timeout.
 */
#include "ops/check_sources.h"

#include "core/caught_error.h"
#include "db/db_timeouts.h"
#include "db/odbc.h"
#include "db/run_sql_dsn.h"
#include "db/sql_text.h"
#include "ops/check_table.h"
#include "startup/context.h"
#include "web/web_request.h"
#include "web/web_settings.h"

#include <QHash>

namespace {

// Empty, or the default "DSN=;" that names no data source.
bool unset(const QString &connection)
{
    // Blanks are removed first and the comparison ignores case, so "dsn = ;" counts as unset too.
    QString compact = connection;
    compact.remove(u' ');
    return compact.isEmpty() || compact.compare(QLatin1String("DSN=;"), Qt::CaseInsensitive) == 0;
}

// Each connection text is tried once: a data source that hangs costs one login timeout,
// however many rows need it.
class Connects {
public:
    explicit Connects(const Context &ctx) : m_ctx(ctx) {}

    CheckResult operator()(const QString &connection)
    {
        if (unset(connection))
            return CheckResult::skip(QStringLiteral("not set"));
        // The cache is keyed by the exact connection text: two DSN settings with the same text
        // share one attempt. Unset texts are never cached.
        if (!m_tried.contains(connection))
            m_tried.insert(connection, attempt(connection));
        return m_tried.value(connection);
    }

private:
    CheckResult attempt(const QString &connection) const
    {
        // The label is worked out before the try, so both OK and FAIL reasons name the data
        // source.
        const QString source = u'[' + dataSourceLabel(m_ctx, connection) + QStringLiteral("] ");
        try {
            odbc::Connection db(dbTimeouts(m_ctx));
            db.open(connection);
            return CheckResult::ok(source + QStringLiteral("connects"));
        } catch (...) {
            return CheckResult::fail(source + QStringLiteral("does not connect: ") + caughtErrorDescription());
        }
    }

    const Context &m_ctx;
    QHash<QString, CheckResult> m_tried;
};

CheckResult compiles(const Context &ctx, Connects &connects, const QString &connection, const QString &sql)
{
    if (sql.isEmpty())
        return CheckResult::skip(QStringLiteral("not set"));
    if (unset(connection))
        return CheckResult::skip(QStringLiteral("DSN1 not set"));
    // Reads the cached result, so a DSN1 that failed costs no second login here.
    if (connects(connection).status != CheckRow::Status::Ok)
        return CheckResult::skip(QStringLiteral("DSN1 does not connect"));
    try {
        // A fresh connection is still opened for compiling, even when the cached attempt already
        // connected.
        odbc::Connection db(dbTimeouts(ctx));
        db.open(connection);
        odbc::Statement statement(db);
        // A sample user ID where the read's goes; the statement is compiled, not run.
        statement.prepare(pasteSqlValue(sql, QStringLiteral("#USER_ID#"), QStringLiteral("0")));
        // The column count is not used; any throw from preparing or describing the statement
        // becomes FAIL.
        statement.columnCount();
        return CheckResult::ok(QStringLiteral("compiles on DSN1"));
    } catch (...) {
        return CheckResult::fail(QStringLiteral("does not compile on DSN1: ") + caughtErrorDescription());
    }
}

CheckResult answers(Context &ctx, const QString &url, qint64 limitMs)
{
    try {
        const WebAnswer answer = sendWebRequest(ctx, HttpMethod::Get, url, {limitMs});
        // Only a timeout fails, so an HTTP error such as 404 is OK as "answers (HTTP 404)". The
        // limit is shown in seconds, e.g. 20000 ms as 20.
        if (answer.end == WebAnswer::End::TimedOut)
            return CheckResult::fail(url + QStringLiteral(" gave no answer within %1 s").arg(limitMs / 1000.0));
        return CheckResult::ok(url + QStringLiteral(" answers (HTTP %1)").arg(answer.status));
    } catch (...) {
        return CheckResult::fail(url + QStringLiteral(": ") + caughtErrorDescription());
    }
}

} // namespace

void checkDataSources(CheckTable &table, Context &ctx)
{
    const Settings &s = ctx.settings;
    Connects connects(ctx);
    table.add(QStringLiteral("data source DSN1"), [&] { return connects(s.DSN1); });
    table.add(QStringLiteral("data source DSN2"), [&] { return connects(s.DSN2); });
    table.add(QStringLiteral("data source DSN3"), [&] { return connects(s.DSN3); });
    table.add(QStringLiteral("query SQL1"), [&] { return compiles(ctx, connects, s.DSN1, s.SQL1); });
    table.add(QStringLiteral("query BLOCK_SQL"), [&] { return compiles(ctx, connects, s.DSN1, s.BLOCK_SQL); });
}

void checkWebAddresses(CheckTable &table, Context &ctx)
{
    table.add(QStringLiteral("web address URL1"), [&] {
        const QString &url = ctx.settings.URL1;
        // "URL=temp;" is treated as unset, just like an empty URL1.
        return url.isEmpty() || url == u"URL=temp;" ? CheckResult::skip(QStringLiteral("not set"))
                                           : answers(ctx, ctx.settings.URL1, webTimeoutMs(ctx));
    });
    table.add(QStringLiteral("web address QR_AUTH_URL"), [&] {
        return ctx.localValue(QStringLiteral("QR_AUTH_URL")).isEmpty()
                   ? CheckResult::skip(QStringLiteral("not set"))
                   : answers(ctx, qrAuthServer(ctx) + u'/', 20000);
    });
}
