#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A scratch SQLite database reached through the SQLite3 ODBC driver, filled by the test
// with plain SQL through the same ODBC layer the service uses.
class SqliteFile {
public:
    SqliteFile();

    QString path() const { return m_dir.filePath(QStringLiteral("site.db")); }
    // A DRIVER= connection string; NoCreat so a wrong path fails instead of making a file.
    QString connection() const;
    // Runs each statement; throws RuntimeError on the first that fails.
    void exec(const QStringList &statements) const;
    // A private odbc.ini naming this database `dsn`; ODBCINI points the driver manager at it.
    QString writeOdbcIni(const QString &dsn) const;

private:
    QTemporaryDir m_dir;
};
