#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#ifdef _WIN32
#include <windows.h> // the ODBC headers of Windows need its types
#endif
#include <sql.h>
#include <sqlext.h>
#include <vector>

// A small RAII layer over the ODBC C API: one environment and connection per Connection,
// statements on it. Every failure is thrown as RuntimeError whose description is the
// driver's diagnostic text, so each caller's handler can log it as the driver said it.
namespace odbc {

// A field value as the driver delivered it: a text, or no value at all (SQL NULL).
using Value = std::optional<QString>;

// The text of a value as callers use it: a NULL reads as the empty text.
inline QString valueText(const Value &v) { return v.value_or(QString()); }

// Finite waits so an unreachable or stuck data source cannot hold the service for ever.
struct Timeouts {
    int loginSeconds = 15; // SQL_ATTR_LOGIN_TIMEOUT
    int querySeconds = 30; // SQL_ATTR_QUERY_TIMEOUT and SQL_ATTR_CONNECTION_TIMEOUT
};

class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// Throws RuntimeError with the handle's diagnostics when `rc` is a failure.
void check(SQLRETURN rc, const Handle &handle);

// An ODBC 3 environment.
class Environment : public Handle {
public:
    Environment();
};

class Connection {
public:
    explicit Connection(const Timeouts &timeouts);
    ~Connection();

    // `connectionString` goes to SQLDriverConnect unchanged ("DSN=...;" or "DRIVER=...;...").
    void open(const QString &connectionString);

    const Handle &handle() const { return m_dbc; }
    // The data source's product name as its driver reports it ("PostgreSQL", "MySQL" ...).
    QString dbmsName() const;
    const Timeouts &timeouts() const { return m_timeouts; }

private:
    Environment m_env;
    Handle m_dbc;
    Timeouts m_timeouts;
    bool m_open = false;
};

enum class Direction { In, Out };

// One parameter of a procedure call: a variable-length character text of `size` characters.
struct Parameter {
    QString name;
    Direction direction;
    int size;
    QString value; // inputs only
};

class Statement {
public:
    explicit Statement(const Connection &connection);

    // Runs `sql`; the statement then has a result set when the query returned one.
    void execute(const QString &sql);
    // Runs `sql` with its parameter markers ("?") bound in order to `values`, as texts.
    void execute(const QString &sql, const QStringList &values);
    // Has the data source compile `sql` without running it.
    void prepare(const QString &sql);
    int columnCount();
    // Moves to the next row; false after the last.
    bool fetch();
    // The field `column` (from 0) of the current row, read in chunks of any length.
    Value value(int column);

    // Calls procedure `name` with the parameters bound in the given order and returns the
    // output parameters by name.
    QHash<QString, Value> call(const QString &name, const std::vector<Parameter> &parameters);

private:
    struct Bound;
    void bind(Bound &bound, size_t index, const Parameter &parameter);

    Handle m_stmt;
};

} // namespace odbc
