// Time per read of the database checks on a local SQLite file through ODBC: one query
// (a connection per call, as the service makes it) and the locker-mode user plus block
// lookup, each beside the bare work in the same run: a connection opened and the same
// query executed and fetched, without the service's rule around it. Prints the median and
// the slowest of the runs in milliseconds.
#include "db/check_block_code.h"
#include "db/get_user_data.h"
#include "db/odbc.h"
#include "db/run_sql_dsn.h"
#include "startup/context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void report(const char *what, int runs, const std::function<void()> &step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s runs %d  median %.2f ms  max %.2f ms\n", what, runs, ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString connection = QStringLiteral("DRIVER=SQLite3;Database=") + dir.filePath(QStringLiteral("b.db")) + u';';
    odbc::Connection db{odbc::Timeouts()};
    db.open(connection);
    odbc::Statement(db).execute(QStringLiteral("CREATE TABLE users (id TEXT PRIMARY KEY, pat TEXT, dept TEXT, cnt TEXT, exp TEXT)"));
    odbc::Statement(db).execute(QStringLiteral("CREATE TABLE blocks (id TEXT, code TEXT)"));
    odbc::Statement(db).execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO users SELECT 'U' || i, '20', '전산학과', '1', '99991231' FROM n"));
    Context ctx;
    ctx.settings.DENY_BLOCK_CODE = QStringLiteral("A|a,B|b");
    const QString userSql = QStringLiteral("SELECT id, pat, dept, cnt, exp FROM users WHERE id = '#USER_ID#'");
    const QString blockSql = QStringLiteral("SELECT code FROM blocks WHERE id = '#USER_ID#'");
    const auto bare = [&connection](const QString &sql) {
        odbc::Connection c{odbc::Timeouts()};
        c.open(connection);
        odbc::Statement st(c);
        st.execute(sql);
        while (st.fetch()) {
        }
    };
    report("bare connect + query", 500, [&] { bare(QStringLiteral("SELECT * FROM users WHERE id = 'U77'")); });
    report("RUN_SQL_DSN one row", 500, [&] { RUN_SQL_DSN(ctx, connection, QStringLiteral("SELECT * FROM users WHERE id = 'U77'"), -1); });
    report("GetUserData + CheckBlockCode", 500, [&] {
        UserRecord r;
        r.UserId = QStringLiteral("U4242");
        GetUserData(ctx, r, userSql, connection);
        CheckBlockCode(ctx, r, blockSql, connection);
    });
    report("bare: the same two queries", 500, [&] {
        bare(QStringLiteral("SELECT id, pat, dept, cnt, exp FROM users WHERE id = 'U4242'"));
        bare(QStringLiteral("SELECT code FROM blocks WHERE id = 'U4242'"));
    });
    return 0;
}
