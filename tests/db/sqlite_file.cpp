#include "sqlite_file.h"

#include "db/odbc.h"

#include <QFile>

SqliteFile::SqliteFile()
{
    exec({QStringLiteral("PRAGMA user_version = 1")}); // creates the file
}

QString SqliteFile::connection() const
{
    return QStringLiteral("DRIVER=SQLite3;Database=") + path() + QStringLiteral(";NoCreat=1;");
}

void SqliteFile::exec(const QStringList &statements) const
{
    odbc::Connection db{odbc::Timeouts()};
    db.open(QStringLiteral("DRIVER=SQLite3;Database=") + path() + u';');
    for (const QString &sql : statements)
        odbc::Statement(db).execute(sql);
}

QString SqliteFile::writeOdbcIni(const QString &dsn) const
{
    const QString ini = m_dir.filePath(QStringLiteral("odbc.ini"));
    QFile f(ini);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nNoCreat=1\n").arg(dsn, path()).toUtf8());
    return ini;
}
