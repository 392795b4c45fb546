#include "db/sql_text.h"

#include <algorithm>

namespace {

enum class Where { Code, Literal, Identifier, LineComment, BlockComment };

struct Token {
    const char *text;
    Where from;
    Where to;
};

// The marks that move the scan between code, string literals, quoted identifiers and
// comments. A doubled quote inside a literal leaves and re-enters it, which comes out the same.
constexpr Token kTokens[] = {
    {"'", Where::Code, Where::Literal},          {"'", Where::Literal, Where::Code},
    {"\"", Where::Code, Where::Identifier},      {"\"", Where::Identifier, Where::Code},
    {"--", Where::Code, Where::LineComment},     {"\n", Where::LineComment, Where::Code},
    {"/*", Where::Code, Where::BlockComment},    {"*/", Where::BlockComment, Where::Code},
};

// Digits alone are a number wherever they stand, and a site that writes its placeholder
// without quotes compares with a number.
bool isDigits(const QString &value)
{
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The text that stands for the value at a place of the statement.
QString pasted(Where where, const QString &value, const QString &placeholder)
{
    switch (where) {
    case Where::Code: return isDigits(value) ? value : u'\'' + sqlQuoted(value) + u'\'';
    case Where::Literal: return sqlQuoted(value);
    case Where::Identifier: return QString(value).replace(u'"', QStringLiteral("\"\""));
    default: return placeholder; // a comment: nothing reads it, and a line break must not end it
    }
}

} // namespace

QString sqlQuoted(const QString &value)
{
    return QString(value).replace(u'\'', QStringLiteral("''"));
}

QString pasteSqlValue(const QString &sql, const QString &placeholder, const QString &value)
{
    if (placeholder.isEmpty())
        return sql;
    QString out;
    Where where = Where::Code;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QStringView rest = QStringView(sql).mid(i);
        if (rest.startsWith(placeholder)) {
            out += pasted(where, value, placeholder);
            i += placeholder.size();
            continue;
        }
        qsizetype step = 1;
        for (const Token &t : kTokens) {
            if (t.from == where && rest.startsWith(QLatin1String(t.text))) {
                where = t.to;
                step = qsizetype(qstrlen(t.text));
                break;
            }
        }
        out += rest.left(step);
        i += step;
    }
    return out;
}
