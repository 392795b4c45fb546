#include "db/sql_text.h"

#include <algorithm>
#include <optional>

namespace {

enum class Where { Code, Literal, EscapeLiteral, Identifier, LineComment, BlockComment };

// A place the placeholder stands at: a whole literal ('#USER_ID#' with a plain quote) is
// one place of its own.
enum class Spot { Bare, WholeLiteral, Literal, EscapeLiteral, Identifier, Comment };

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Digits alone are a number wherever they stand, and a site that writes its placeholder
// without quotes compares with a number.
bool isDigits(const QString &value)
{
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString doubled(const QString &value, QChar quote, bool backslashes)
{
    QString out;
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        if (c == quote || (backslashes && c == u'\\'))
            out += c;
        out += c;
    }
    return out;
}

// Walks a statement and hands each placeholder's place to `paste`, which returns the text
// that stands for it. The dialect is asked once, and only when a backslash is met inside a
// literal whose reading depends on it.
class Scan {
public:
    Scan(const QString &sql, const QString &placeholder, const DialectSource &dialect)
        : m_sql(sql), m_placeholder(placeholder), m_dialect(dialect)
    {
    }

    template <class Paste> QString run(Paste paste)
    {
        QString out;
        while (m_i < m_sql.size()) {
            if (const auto spot = placeholderSpot()) {
                out += paste(*spot);
                continue;
            }
            const qsizetype from = m_i;
            step();
            out += QStringView(m_sql).mid(from, m_i - from);
        }
        return out;
    }

    SqlDialect dialect()
    {
        if (!m_known)
            m_known = m_dialect();
        return *m_known;
    }

private:
    QStringView rest() const { return QStringView(m_sql).mid(m_i); }
    QChar before(qsizetype back) const { return m_i >= back ? m_sql[m_i - back] : QChar(u' '); }

    bool wholeLiteralAhead() const
    {
        const qsizetype end = m_i + 1 + m_placeholder.size();
        return rest().startsWith(u'\'') && QStringView(m_sql).mid(m_i + 1).startsWith(m_placeholder)
            && end < m_sql.size() && m_sql[end] == u'\'' && (end + 1 == m_sql.size() || m_sql[end + 1] != u'\'')
            && !isWordChar(before(1));
    }

    std::optional<Spot> placeholderSpot()
    {
        if (m_where == Where::Code && wholeLiteralAhead()) {
            m_i += m_placeholder.size() + 2;
            return Spot::WholeLiteral;
        }
        if (!rest().startsWith(m_placeholder))
            return std::nullopt;
        m_i += m_placeholder.size();
        switch (m_where) {
        case Where::Code: return Spot::Bare;
        case Where::Literal: return Spot::Literal;
        case Where::EscapeLiteral: return Spot::EscapeLiteral;
        case Where::Identifier: return Spot::Identifier;
        default: return Spot::Comment;
        }
    }

    bool backslashEscapes()
    {
        switch (m_where) {
        case Where::EscapeLiteral: return true;
        case Where::Literal: return dialect() != SqlDialect::Standard;
        case Where::Identifier: return dialect() == SqlDialect::MySql;
        default: return false;
        }
    }

    // Moves past one mark of the statement (a character, a doubled quote, an escape or a
    // comment's start or end) and follows where it leads.
    void step()
    {
        const QStringView r = rest();
        qsizetype n = 1;
        switch (m_where) {
        case Where::Code: n = stepInCode(r); break;
        case Where::Literal:
        case Where::EscapeLiteral:
        case Where::Identifier: n = stepInQuotes(r, m_where == Where::Identifier ? u'"' : u'\''); break;
        case Where::LineComment:
            if (r.front() == u'\n')
                m_where = Where::Code;
            break;
        case Where::BlockComment:
            if (r.startsWith(u"*/")) {
                m_where = Where::Code;
                n = 2;
            }
            break;
        }
        m_i += std::min(n, r.size());
    }

    qsizetype stepInCode(QStringView r)
    {
        if (r.front() == u'\'') {
            // E'...' is PostgreSQL's string that always takes backslash escapes.
            const bool escapes = (before(1) == u'E' || before(1) == u'e') && !isWordChar(before(2));
            m_where = escapes ? Where::EscapeLiteral : Where::Literal;
        } else if (r.front() == u'"') {
            m_where = Where::Identifier;
        } else if (r.startsWith(u"--") || r.startsWith(u"/*")) {
            m_where = r[0] == u'-' ? Where::LineComment : Where::BlockComment;
            return 2;
        }
        return 1;
    }

    qsizetype stepInQuotes(QStringView r, QChar quote)
    {
        if (r.front() == u'\\' && backslashEscapes())
            return 2;
        if (r.front() != quote)
            return 1;
        if (r.size() > 1 && r[1] == quote)
            return 2; // a doubled quote: still inside
        m_where = Where::Code;
        return 1;
    }

    const QString &m_sql;
    const QString &m_placeholder;
    const DialectSource &m_dialect;
    std::optional<SqlDialect> m_known;
    Where m_where = Where::Code;
    qsizetype m_i = 0;
};

const DialectSource kStandard = [] { return SqlDialect::Standard; };

} // namespace

QString sqlQuoted(const QString &value)
{
    return doubled(value, u'\'', false);
}

BoundSql bindSqlValue(const QString &sql, const QString &placeholder, const QString &value,
                      const DialectSource &dialect)
{
    BoundSql bound;
    if (placeholder.isEmpty()) {
        bound.text = sql;
        return bound;
    }
    Scan scan(sql, placeholder, dialect);
    const bool backslash = value.contains(u'\\');
    bound.text = scan.run([&](Spot spot) -> QString {
        switch (spot) {
        case Spot::Bare:
            if (isDigits(value))
                return value;
            [[fallthrough]];
        case Spot::WholeLiteral: bound.values << value; return QStringLiteral("?");
        case Spot::Literal:
            return doubled(value, u'\'', backslash && scan.dialect() != SqlDialect::Standard);
        case Spot::EscapeLiteral: return doubled(value, u'\'', true);
        case Spot::Identifier: return doubled(value, u'"', backslash && scan.dialect() == SqlDialect::MySql);
        case Spot::Comment: break;
        }
        return placeholder; // nothing reads a comment, and a line break must not end it
    });
    return bound;
}

QString pasteSqlValue(const QString &sql, const QString &placeholder, const QString &value)
{
    if (placeholder.isEmpty())
        return sql;
    Scan scan(sql, placeholder, kStandard);
    return scan.run([&](Spot spot) -> QString {
        switch (spot) {
        case Spot::Bare:
            if (isDigits(value))
                return value;
            [[fallthrough]];
        case Spot::WholeLiteral: return u'\'' + sqlQuoted(value) + u'\'';
        case Spot::Literal: return sqlQuoted(value);
        case Spot::EscapeLiteral: return doubled(value, u'\'', true);
        case Spot::Identifier: return doubled(value, u'"', false);
        case Spot::Comment: break;
        }
        return placeholder;
    });
}
