// SQL values, checked by a tokenizer of the target's own: where the statement is bound, a
// whole or bare placeholder becomes one parameter marker bound to the value (digits alone
// bare: one number); pasted inside a larger literal, any text stays inside that literal as
// exactly the value, read by the dialect's rules for backslashes; the statement as shown
// (pasteSqlValue) makes the value one literal of its own in standard SQL. Everything else of
// the statement stays as it was.
#include "db/sql_text.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

#include <QStringList>
#include <algorithm>

namespace {

// A statement as a reader sees it: its string literals (values, escapes undone) and the rest
// with each literal replaced by "\x01".
struct Tokens {
    QStringList literals;
    QString rest;
    bool closed = true; // every literal, identifier and block comment ends
};

// Reads up to the closing `quote` of a quoted run that starts at `i` (after the opening
// quote), undoubling doubled quotes and, where `backslash`, taking the character after a
// backslash as itself; returns the index after the closing quote.
qsizetype quoted(const QString &sql, qsizetype i, QChar quote, bool backslash, QString &value, bool &closed)
{
    for (; i < sql.size(); ++i) {
        if (backslash && sql[i] == u'\\' && i + 1 < sql.size()) {
            value += sql[++i];
        } else if (sql[i] != quote) {
            value += sql[i];
        } else if (i + 1 < sql.size() && sql[i + 1] == quote) {
            value += quote;
            ++i;
        } else {
            return i + 1;
        }
    }
    closed = false;
    return i;
}

bool escapeStringAt(const QString &sql, qsizetype i)
{
    return i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e') && (i == 1 || !sql[i - 2].isLetterOrNumber());
}

Tokens tokenize(const QString &sql, SqlDialect dialect)
{
    Tokens t;
    for (qsizetype i = 0; i < sql.size();) {
        const QStringView at = QStringView(sql).mid(i);
        if (at.startsWith(u'\'')) {
            QString value;
            const bool backslash = dialect != SqlDialect::Standard || escapeStringAt(sql, i);
            i = quoted(sql, i + 1, u'\'', backslash, value, t.closed);
            t.literals << value;
            t.rest += u'\x01';
        } else if (at.startsWith(u'"')) {
            QString name;
            i = quoted(sql, i + 1, u'"', dialect == SqlDialect::MySql, name, t.closed);
            t.rest += u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
        } else if (at.startsWith(u"--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            t.rest += sql.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? sql.size() : end;
        } else if (at.startsWith(u"/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            t.closed = t.closed && end >= 0;
            t.rest += sql.mid(i, end < 0 ? -1 : end + 2 - i);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            t.rest += sql[i++];
        }
    }
    return t;
}

bool isDigits(const QString &v)
{
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

const QString kPlaceholder = QStringLiteral("#USER_ID#");

enum class Place { Bare, WholeLiteral, InsideLiteral };

// Statements of the shapes the sites write: the placeholder bare, as a whole literal, inside
// a literal with text around it (a plain one and a PostgreSQL E string), once more in a
// comment (which keeps it), and next to an identifier.
struct Shape {
    const char *sql;
    Place place; // of the last placeholder outside comments
    const char *literal; // InsideLiteral: the literal's text around the value
};
const Shape kShapes[] = {
    {"SELECT NAME FROM USERS WHERE ID = #USER_ID#", Place::Bare, nullptr},
    {"SELECT NAME FROM USERS WHERE ID = '#USER_ID#'", Place::WholeLiteral, nullptr},
    {"SELECT NAME FROM USERS WHERE ID LIKE 'A%#USER_ID#%' -- by #USER_ID#\n AND 1=1", Place::InsideLiteral, "A%#USER_ID#%"},
    {"/* #USER_ID# */ EXEC \"dbo\".\"CHECK\" #USER_ID#", Place::Bare, nullptr},
    {"SELECT \"a\"\"b\" FROM T WHERE X='it''s' || #USER_ID#", Place::Bare, nullptr},
    {"SELECT 1 WHERE X = E'x#USER_ID#' AND Y = 'y'", Place::InsideLiteral, "x#USER_ID#"},
};

// What `before` (the tokens of the statement with its placeholder) becomes once `value`
// stands there as one literal of its own, or as `marker` when one is given.
Tokens expectedOutside(Tokens before, const Shape &shape, const QString &value, const QString &marker)
{
    qsizetype at = before.rest.lastIndexOf(shape.place == Place::Bare ? kPlaceholder : QStringLiteral("\x01"));
    if (shape.place == Place::WholeLiteral) {
        at = before.rest.left(at + 1).count(u'\x01') - 1; // the literal's index
        before.literals.removeAt(at);
        before.rest.replace(before.rest.lastIndexOf(u'\x01'), 1, marker.isEmpty() ? QStringLiteral("\x01") : marker);
        if (marker.isEmpty())
            before.literals.insert(at, value);
        return before;
    }
    const QString stands = isDigits(value) ? value : marker.isEmpty() ? QStringLiteral("\x01") : marker;
    before.rest.replace(at, kPlaceholder.size(), stands);
    if (stands == u"\x01")
        before.literals.insert(before.rest.left(at).count(u'\x01'), value);
    return before;
}

Tokens expectedInside(Tokens before, const Shape &shape, const QString &value)
{
    const qsizetype at = before.literals.indexOf(QString::fromUtf8(shape.literal));
    fuzzRequire(at >= 0, "the shape's literal holds the placeholder");
    before.literals[at].replace(kPlaceholder, value);
    return before;
}

void requireSame(const Tokens &after, const Tokens &expected)
{
    fuzzRequire(after.closed, "every quote and comment the value brings is closed");
    fuzzRequire(after.literals == expected.literals, "the value is exactly the literal's value");
    fuzzRequire(after.rest == expected.rest, "the rest of the statement stays as it was");
}

} // namespace

GB_FUZZ_TARGET(sql_paste)
{
    FuzzInput in(data, size);
    const Shape &shape = kShapes[in.pick(std::size(kShapes))];
    const SqlDialect dialect = SqlDialect(in.pick(3));
    const QString value = in.restUtf16();
    const QString sql = QString::fromUtf8(shape.sql);

    const Tokens shown = tokenize(pasteSqlValue(sql, kPlaceholder, value), SqlDialect::Standard);
    const Tokens standard = tokenize(sql, SqlDialect::Standard);
    requireSame(shown, shape.place == Place::InsideLiteral ? expectedInside(standard, shape, value)
                                                           : expectedOutside(standard, shape, value, {}));

    const BoundSql bound = bindSqlValue(sql, kPlaceholder, value, [dialect] { return dialect; });
    const Tokens before = tokenize(sql, dialect);
    const bool marked = shape.place == Place::WholeLiteral || (shape.place == Place::Bare && !isDigits(value));
    fuzzRequire(bound.values == (marked ? QStringList{value} : QStringList{}), "the value is bound where it is marked");
    requireSame(tokenize(bound.text, dialect), shape.place == Place::InsideLiteral
                                                   ? expectedInside(before, shape, value)
                                                   : expectedOutside(before, shape, value, QStringLiteral("?")));
}
