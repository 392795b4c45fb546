/*
 * A thin RAII layer over the ODBC wide-character API. A Handle owns one allocated handle. A
 * Connection owns an Environment set to ODBC 3 and the connection handle under it. A Statement is
 * allocated on an open Connection and takes its query timeout from it. Every checked call goes
 * through check(), which turns a failed return into a RuntimeError carrying all of the handle's
 * diagnostic messages. Parameter buffers live in a Bound that must outlast execution and the
 * reading of outputs.
 */
#include "db/odbc.h"

#include "core/runtime_error.h"

#include <QStringList>

namespace odbc {

namespace {

// QString's UTF-16 storage is passed to ODBC by a plain pointer cast, which holds only if SQLWCHAR
// has the same size as char16_t.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16");

// Chunk size for long texts; a field longer than this is read in several calls.
constexpr SQLLEN kChunkChars = 512;

// The error code the handlers see for every driver failure.
constexpr int kDriverErrorCode = -2147467259;

const SQLWCHAR *wide(const QString &s)
{
    return reinterpret_cast<const SQLWCHAR *>(s.utf16());
}

QString fromWide(const SQLWCHAR *s, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(s), length);
}

QString diagnostics(const Handle &handle)
{
    QStringList messages;
    // Diagnostic records are numbered from 1; the loop stops at the first record the driver does
    // not return.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handle.type(), handle.get(), i, state, &native, text,
                                            SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        // One line, so that a log line stays one line.
        const QString message = fromWide(text, qMin<qsizetype>(length, std::size(text) - 1)).simplified();
        // Drivers can repeat the same message across records; duplicates are dropped so the log
        // line lists each once.
        if (!messages.contains(message))
            messages << message;
    }
    return messages.isEmpty() ? QStringLiteral("ODBC call failed") : messages.join(u' ');
}

// Attributes a driver may not support: the call is tried and its failure ignored, since
// the connection works without it.
void trySetTimeout(const Handle &dbc, SQLINTEGER attribute, int seconds)
{
    SQLSetConnectAttrW(dbc.get(), attribute, reinterpret_cast<SQLPOINTER>(SQLULEN(seconds)), SQL_IS_UINTEGER);
}

} // namespace

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type)
{
    // On failure the constructor throws, so a Handle object always holds an allocated handle for
    // its destructor to free.
    const SQLRETURN rc = SQLAllocHandle(type, parent, &m_handle);
    if (!SQL_SUCCEEDED(rc))
        throw RuntimeError(kDriverErrorCode, QStringLiteral("ODBC handle could not be allocated"));
}

Handle::~Handle()
{
    SQLFreeHandle(m_type, m_handle);
}

void check(SQLRETURN rc, const Handle &handle)
{
    // SQL_NO_DATA passes as success because fetch() and value() use it to signal the end of rows
    // or of a field.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw RuntimeError(kDriverErrorCode, diagnostics(handle));
}

Environment::Environment() : Handle(SQL_HANDLE_ENV, SQL_NULL_HANDLE)
{
    // The ODBC 3 version is set in the Environment's constructor, before any connection handle is
    // allocated under it.
    check(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), *this);
}

// m_dbc is allocated under m_env, so m_env has to be constructed first, and members initialise in
// their declared order.
Connection::Connection(const Timeouts &timeouts) : m_dbc(SQL_HANDLE_DBC, m_env.get()), m_timeouts(timeouts)
{
    trySetTimeout(m_dbc, SQL_ATTR_LOGIN_TIMEOUT, timeouts.loginSeconds);
    trySetTimeout(m_dbc, SQL_ATTR_CONNECTION_TIMEOUT, timeouts.querySeconds);
}

void Connection::open(const QString &connectionString)
{
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT makes a connection string that lacks information fail instead of opening
    // a dialog. The completed string written to `out` is not used.
    check(SQLDriverConnectW(m_dbc.get(), nullptr, const_cast<SQLWCHAR *>(wide(connectionString)), SQL_NTS, out,
                            SQLSMALLINT(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT),
          m_dbc);
    // m_open is set only after a successful connect, so the destructor never disconnects a handle
    // that was never connected.
    m_open = true;
}

QString Connection::dbmsName() const
{
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    check(SQLGetInfoW(m_dbc.get(), SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length), m_dbc);
    // SQLGetInfoW reports the length in bytes, so it is divided by the character size before the
    // cap to the buffer.
    return fromWide(name, qMin<qsizetype>(length / SQLSMALLINT(sizeof(SQLWCHAR)), std::size(name) - 1));
}

Connection::~Connection()
{
    if (m_open)
        SQLDisconnect(m_dbc.get());
}

Statement::Statement(const Connection &connection) : m_stmt(SQL_HANDLE_STMT, connection.handle().get())
{
    // The return code is not checked, so a driver without query timeouts still gives a usable
    // statement.
    SQLSetStmtAttrW(m_stmt.get(), SQL_ATTR_QUERY_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(SQLULEN(connection.timeouts().querySeconds)), SQL_IS_UINTEGER);
}

void Statement::execute(const QString &sql)
{
    // With its length, so a NUL inside a literal does not end the statement there.
    check(SQLExecDirectW(m_stmt.get(), const_cast<SQLWCHAR *>(wide(sql)), SQLINTEGER(sql.size())), m_stmt);
}

void Statement::prepare(const QString &sql)
{
    // SQL_NTS makes the driver read up to the first NUL, unlike execute(), which passes the
    // length.
    check(SQLPrepareW(m_stmt.get(), const_cast<SQLWCHAR *>(wide(sql)), SQL_NTS), m_stmt);
}

int Statement::columnCount()
{
    SQLSMALLINT n = 0;
    check(SQLNumResultCols(m_stmt.get(), &n), m_stmt);
    return n;
}

bool Statement::fetch()
{
    const SQLRETURN rc = SQLFetch(m_stmt.get());
    check(rc, m_stmt);
    // False marks the end of the result set; any other failure has already thrown in check().
    return rc != SQL_NO_DATA;
}

Value Statement::value(int column)
{
    QString out;
    SQLWCHAR buffer[kChunkChars];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(m_stmt.get(), SQLUSMALLINT(column + 1), SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
        // SQL_NO_DATA on a later call means the field ended exactly at a chunk boundary, so the
        // text gathered so far is returned.
        if (rc == SQL_NO_DATA)
            return out;
        check(rc, m_stmt);
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        // The indicator is a length in bytes. When it is unknown or does not fit, the chunk was
        // filled and holds kChunkChars - 1 characters before its terminator.
        const bool whole = indicator != SQL_NO_TOTAL && indicator < SQLLEN(sizeof buffer);
        out += fromWide(buffer, whole ? indicator / SQLLEN(sizeof(SQLWCHAR)) : kChunkChars - 1);
        if (rc == SQL_SUCCESS)
            return out;
    }
}

// The buffers of bound parameters; they live until the outputs are read. Indicators start
// initialised because some drivers never write the one of a NULL output.
struct Statement::Bound {
    std::vector<std::u16string> buffers;
    std::vector<SQLLEN> indicators;
};

void Statement::bind(Bound &bound, size_t i, const Parameter &p)
{
    const bool in = p.direction == Direction::In;
    // An input buffer is at least `size` characters and grows to fit a longer value. An output
    // buffer is exactly `size` characters.
    const qsizetype chars = in ? qMax<qsizetype>(p.size, p.value.size()) : p.size;
    std::u16string &buffer = bound.buffers[i];
    buffer = in ? p.value.toStdU16String() : std::u16string();
    // The extra character is room for the terminator the driver writes, so an output of `size`
    // characters is not cut short.
    buffer.resize(chars + 1, u'\0');
    // An input's indicator gives its length in bytes; an output's starts at 0, as the comment on
    // Bound requires.
    bound.indicators[i] = in ? SQLLEN(p.value.size() * sizeof(SQLWCHAR)) : 0;
    check(SQLBindParameter(m_stmt.get(), SQLUSMALLINT(i + 1), in ? SQL_PARAM_INPUT : SQL_PARAM_OUTPUT, SQL_C_WCHAR,
                           SQL_WVARCHAR, SQLULEN(chars), 0, buffer.data(), SQLLEN(buffer.size() * sizeof(SQLWCHAR)),
                           &bound.indicators[i]),
          m_stmt);
}

namespace {

Value outputValue(const std::u16string &buffer, SQLLEN indicator)
{
    if (indicator == SQL_NULL_DATA)
        return std::nullopt;
    const SQLLEN capacity = SQLLEN(buffer.size()) - 1;
    // A negative indicator, such as SQL_NO_TOTAL, takes the whole buffer. A length longer than the
    // buffer is cut to its capacity.
    const SQLLEN chars = indicator < 0 ? capacity : qMin(indicator / SQLLEN(sizeof(SQLWCHAR)), capacity);
    return QString::fromStdU16String(buffer.substr(0, size_t(chars)));
}

} // namespace

void Statement::execute(const QString &sql, const QStringList &values)
{
    Bound bound{std::vector<std::u16string>(size_t(values.size())), std::vector<SQLLEN>(size_t(values.size()), 0)};
    // Each value is bound as a plain input with a minimum size of 1, so an empty value still gets
    // a buffer of one character plus its terminator.
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(bound, size_t(i), Parameter{QString(), Direction::In, 1, values[i]});
    execute(sql);
    // The bindings are reset while `bound` is still alive, so the statement never keeps pointers
    // into the freed buffers.
    SQLFreeStmt(m_stmt.get(), SQL_RESET_PARAMS); // the buffers go with this call
}

QHash<QString, Value> Statement::call(const QString &name, const std::vector<Parameter> &parameters)
{
    Bound bound{std::vector<std::u16string>(parameters.size()), std::vector<SQLLEN>(parameters.size(), 0)};
    QStringList markers;
    for (size_t i = 0; i < parameters.size(); ++i) {
        bind(bound, i, parameters[i]);
        markers << QStringLiteral("?");
    }
    // The ODBC escape "{call name(?,?,...)}" lets each driver translate the procedure call into
    // its own syntax.
    execute(QStringLiteral("{call ") + name + u'(' + markers.join(u',') + QStringLiteral(")}"));
    // Drivers that answer with result sets before the outputs fill the outputs only once
    // every result set has been passed.
    SQLRETURN more = SQL_SUCCESS;
    // The loop runs until SQLMoreResults stops succeeding, whether at SQL_NO_DATA or on an error,
    // and its failure is not checked.
    while (SQL_SUCCEEDED(more))
        more = SQLMoreResults(m_stmt.get());
    QHash<QString, Value> outputs;
    // Input parameters are left out, so the map holds exactly the outputs, keyed by their names.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].direction == Direction::Out)
            outputs.insert(parameters[i].name, outputValue(bound.buffers[i], bound.indicators[i]));
    return outputs;
}

} // namespace odbc
