#pragma once

#include <QString>

// Text operations on QString with the conventions the site rules are written in:
// positions count characters from 1, cuts past the end are shortened, and a position
// below 1 or a length below 0 throws RuntimeError::invalidArgument().
namespace text {

QString substring(const QString &s, qsizetype pos, qsizetype len);
QString substring(const QString &s, qsizetype pos);
QString left(const QString &s, qsizetype len);
QString right(const QString &s, qsizetype len);

// Position (from 1) of the first / last occurrence of `what`, 0 when absent. Exact match.
qsizetype find(const QString &s, const QString &what);
qsizetype findLast(const QString &s, const QString &what);

// `s` with every occurrence of each of `what` deleted, one after the other in order.
QString remove(QString s, std::initializer_list<QString> what);
QString remove(const QString &s, const QString &what);

// `s` without spaces (character 32 only) at either end.
QString trim(const QString &s);

// The number `s` begins with: blanks, tabs and line feeds anywhere are ignored, an optional
// sign, digits, a decimal point and an exponent; "&H" reads hexadecimal (up to FFFF as a
// signed 16-bit value, up to FFFFFFFF as a signed 32-bit one). 0 when `s` begins with none.
double number(const QString &s);
// number(s), except that a number too large for a double throws RuntimeError::overflow().
double numberOrOverflow(const QString &s);

// `value` rounded half to even, as a conversion to an integer does; throws
// RuntimeError::overflow() outside the type's range.
qint16 toInt16(double value);
qint32 toInt32(double value);

// number(s) rounded half to even when it fits the signed 16-bit range, else `fallback`.
qint16 number16(const QString &s, qint16 fallback = 0);

// The value of one hexadecimal digit, -1 when `c` is none.
int hexDigit(QChar c);

} // namespace text
