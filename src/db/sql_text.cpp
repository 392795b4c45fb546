#include "db/sql_text.h"

QString sqlQuoted(const QString &value)
{
    return QString(value).replace(u'\'', QStringLiteral("''"));
}

QString pasteSqlValue(const QString &sql, const QString &placeholder, const QString &value)
{
    if (placeholder.isEmpty())
        return sql;
    const QString inside = sqlQuoted(value);
    const QString outside = u'\'' + inside + u'\'';
    QString out;
    bool inLiteral = false; // a doubled quote inside a literal flips twice and stays inside
    qsizetype i = 0;
    while (i < sql.size()) {
        if (QStringView(sql).mid(i).startsWith(placeholder)) {
            out += inLiteral ? inside : outside;
            i += placeholder.size();
            continue;
        }
        if (sql[i] == u'\'')
            inLiteral = !inLiteral;
        out += sql[i++];
    }
    return out;
}
