#include "sqlite_file.h"

#include "db/odbc.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The file's name as the SQLite driver must see it. Under Wine, odbc32 hands connections to
// the host's driver manager, so the driver is the host's and needs the host's name; on
// Windows itself the driver takes the Windows name.
QString driverPath(const QString &path)
{
#ifdef Q_OS_WIN
    using UnixName = char *(CDECL *)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const QString native = QDir::toNativeSeparators(path);
    if (!unixName)
        return native;
    char *name = unixName(reinterpret_cast<LPCWSTR>(native.utf16()));
    if (!name)
        return native;
    const QString host = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return host;
#else
    return path;
#endif
}

} // namespace

SqliteFile::SqliteFile()
{
    exec({QStringLiteral("PRAGMA user_version = 1")}); // creates the file
}

QString SqliteFile::connection() const
{
    return QStringLiteral("DRIVER=SQLite3;Database=") + driverPath(path()) + QStringLiteral(";NoCreat=1;");
}

void SqliteFile::exec(const QStringList &statements) const
{
    odbc::Connection db{odbc::Timeouts()};
    db.open(QStringLiteral("DRIVER=SQLite3;Database=") + driverPath(path()) + u';');
    for (const QString &sql : statements)
        odbc::Statement(db).execute(sql);
}

QString SqliteFile::writeOdbcIni(const QString &dsn) const
{
    const QString ini = m_dir.filePath(QStringLiteral("odbc.ini"));
    QFile f(ini);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nNoCreat=1\n").arg(dsn, driverPath(path())).toUtf8());
    return ini;
}
