/*
 * Checks that a value put into a SqlQuery reaches a SQLite file and a PostgreSQL server as data,
 * never as SQL. fill gives both sources the same users and canary tables. PostgreSQL is first
 * switched to reading backslashes in literals as escapes. Every payload must match no user and
 * leave the single canary row in place. The stored backslash ID must find its user through each
 * statement form.
 */
#include "db/run_sql_dsn.h"
#include "pg_server.h"
#include "sqlite_file.h"
#include "temp_home.h"

#include <QTest>

namespace {

const QString kPlaceholder = QStringLiteral("#USER_ID#");

// The schema for one data source; the backslash user goes in through a bound value, so its
// ID is the same on every dialect.
void fill(const QString &connection)
{
    TempHome home;
    for (const char *sql : {"CREATE TABLE users (id VARCHAR(40), name VARCHAR(40))",
                            "INSERT INTO users VALUES ('U1', 'first user')", "CREATE TABLE canary (x INTEGER)",
                            "INSERT INTO canary VALUES (1)"})
        RUN_SQL_DSN(home.ctx, connection, QString::fromLatin1(sql), -1);
    // Goes in through SqlQuery, so both sources store the ID as a, backslash, quote, b, the same
    // value the slots look up.
    RUN_SQL_DSN(home.ctx, connection,
                SqlQuery{QStringLiteral("INSERT INTO users VALUES ('#USER_ID#', 'backslash user')"), kPlaceholder,
                         QStringLiteral("a\\'b")},
                -1);
    QVERIFY2(home.ctx.LastErrorText.isEmpty(), qPrintable(home.ctx.LastErrorText));
}

} // namespace

// Values from a read reach the data source as values, on a data source that reads a
// backslash as a character (SQLite) and on one that reads it as an escape (PostgreSQL with
// standard_conforming_strings off).
class TestSqlValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(m_pg.isRunning(), qPrintable(m_pg.error()));
        TempHome home;
        // ALTER DATABASE affects only sessions started after it; the SHOW check below confirms
        // that the following statements see the setting.
        RUN_SQL_DSN(home.ctx, m_pg.connection(),
                    QStringLiteral("ALTER DATABASE postgres SET standard_conforming_strings = off"), -1);
        QVERIFY2(home.ctx.LastErrorText.isEmpty(), qPrintable(home.ctx.LastErrorText));
        const SqlRows conforming =
            RUN_SQL_DSN(home.ctx, m_pg.connection(), QStringLiteral("SHOW standard_conforming_strings"), -1);
        QCOMPARE(conforming.text(0, 0), QStringLiteral("off"));
        fill(m_sqlite.connection());
        fill(m_pg.connection());
    }

    void valuesStayValues_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("found");
        // The placeholder as a whole literal, bare, and inside a larger literal.
        const QStringList forms{"SELECT name FROM users WHERE id = '#USER_ID#'", "SELECT name FROM users WHERE id = #USER_ID#",
                                "SELECT name FROM users WHERE 'u:' || id = 'u:#USER_ID#'"};
        // Each payload tries to end the literal, and the second also tries to empty canary.
        const QStringList payloads{"\\' OR 1=1 --", "\\'; DELETE FROM canary; --", "' OR '1'='1"};
        // 2 sources × 3 forms × 4 values gives 24 rows, plus the LIKE row.
        for (const char *source : {"SQLite", "PostgreSQL"}) {
            for (const QString &sql : forms) {
                for (const QString &payload : payloads)
                    QTest::addRow("%s: %s <- %s", source, qPrintable(sql), qPrintable(payload))
                        << source << sql << payload << "";
                QTest::addRow("%s: %s <- a backslash ID", source, qPrintable(sql))
                    << source << sql << "a\\'b" << "backslash user";
            }
        }
        QTest::newRow("PostgreSQL: LIKE pattern") << "PostgreSQL" << "SELECT name FROM users WHERE id LIKE '#USER_ID#%'"
                                                  << "\\' OR 1=1 --" << "";
    }
    void valuesStayValues()
    {
        QFETCH(QString, source);
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QString, found);
        const QString connection = source == u"SQLite" ? m_sqlite.connection() : m_pg.connection();
        TempHome home;
        const SqlRows rows = RUN_SQL_DSN(home.ctx, connection, SqlQuery{sql, kPlaceholder, value}, -1);
        // A payload must match no row, and the backslash ID must match exactly one.
        QCOMPARE(rows.rowCount(), found.isEmpty() ? 0 : 1);
        if (!found.isEmpty())
            QCOMPARE(rows.text(0, 0), found);
        // canary starts with one row, so any other count means part of a payload ran as SQL.
        const SqlRows canary = RUN_SQL_DSN(home.ctx, connection, QStringLiteral("SELECT count(*) FROM canary"), -1);
        QCOMPARE(canary.text(0, 0), QStringLiteral("1"));
    }

private:
    SqliteFile m_sqlite;
    PgServer m_pg;
};

QTEST_GUILESS_MAIN(TestSqlValues)
#include "test_sql_values.moc"
