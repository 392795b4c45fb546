/*
 * Formats query result rows as tab-separated lines.
 */
#include "tool_actions.h"

#include <QStringList>

namespace {

QString escaped(const QString &value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString rowLine(const SqlRows &rows, qsizetype row)
{
    QStringList fields;
    for (const auto &column : rows.columns) {
        const odbc::Value &v = column[row];
        // Backslashes are doubled, so a stored text \N prints as \\N and stays distinct from
        // NULL's \N.
        fields << (v ? escaped(*v) : QStringLiteral("\\N"));
    }
    return fields.join(u'\t');
}
