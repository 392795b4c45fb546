// SQL value pasting, checked by a tokenizer of its own: pasted where a value goes, any text
// becomes exactly one string literal whose value is that text (digits alone outside a
// literal: one number), and everything else of the statement stays as it was.
#include "db/sql_text.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

#include <QStringList>

namespace {

// A statement as a reader of standard SQL sees it: its string literals (values, quotes
// undoubled) and the rest with each literal replaced by "\x01".
struct Tokens {
    QStringList literals;
    QString rest;
    bool closed = true; // every literal, identifier and block comment ends
};

// Reads up to the closing `quote` of a quoted run that starts at `i` (after the opening
// quote), undoubling doubled quotes; returns the index after the closing quote.
qsizetype quoted(const QString &sql, qsizetype i, QChar quote, QString &value, bool &closed)
{
    for (; i < sql.size(); ++i) {
        if (sql[i] != quote) {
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

Tokens tokenize(const QString &sql)
{
    Tokens t;
    for (qsizetype i = 0; i < sql.size();) {
        const QStringView at = QStringView(sql).mid(i);
        if (at.startsWith(u'\'')) {
            QString value;
            i = quoted(sql, i + 1, u'\'', value, t.closed);
            t.literals << value;
            t.rest += u'\x01';
        } else if (at.startsWith(u'"')) {
            QString name;
            i = quoted(sql, i + 1, u'"', name, t.closed);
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

// Statements of the shapes the sites write: the placeholder bare, inside a literal with text
// around it, once more in a comment (which keeps it), and next to an identifier.
struct Shape {
    const char *sql;
    const char *before; // the literal's text around the value; null: the value stands bare
    const char *after;
};
const Shape kShapes[] = {
    {"SELECT NAME FROM USERS WHERE ID = #USER_ID#", nullptr, nullptr},
    {"SELECT NAME FROM USERS WHERE ID = '#USER_ID#'", "", ""},
    {"SELECT NAME FROM USERS WHERE ID LIKE 'A%#USER_ID#%' -- by #USER_ID#\n AND 1=1", "A%", "%"},
    {"/* #USER_ID# */ EXEC \"dbo\".\"CHECK\" #USER_ID#", nullptr, nullptr},
    {"SELECT \"a\"\"b\" FROM T WHERE X='it''s' || #USER_ID#", nullptr, nullptr},
};

} // namespace

GB_FUZZ_TARGET(sql_paste)
{
    FuzzInput in(data, size);
    const Shape &shape = kShapes[in.pick(std::size(kShapes))];
    const QString value = in.restUtf16();
    const QString sql = QString::fromUtf8(shape.sql);
    const Tokens before = tokenize(sql);
    const Tokens after = tokenize(pasteSqlValue(sql, kPlaceholder, value));
    fuzzRequire(after.closed, "every quote and comment the value brings is closed");

    QStringList expected = before.literals;
    QString expectedRest = before.rest;
    if (shape.before) {
        const qsizetype at = expected.indexOf(QString::fromUtf8(shape.before) + kPlaceholder + QString::fromUtf8(shape.after));
        fuzzRequire(at >= 0, "the shape's literal holds the placeholder");
        expected[at].replace(kPlaceholder, value);
    } else if (isDigits(value)) {
        expectedRest.replace(expectedRest.lastIndexOf(kPlaceholder), kPlaceholder.size(), value);
    } else {
        const qsizetype at = expectedRest.lastIndexOf(kPlaceholder);
        expectedRest.replace(at, kPlaceholder.size(), QStringLiteral("\x01"));
        expected.insert(expectedRest.left(at).count(u'\x01'), value);
    }
    fuzzRequire(after.literals == expected, "the value is exactly one literal of its own");
    fuzzRequire(after.rest == expectedRest, "the rest of the statement stays as it was");
}
