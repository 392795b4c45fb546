/*
 * Turns readable frame text into raw bytes, scanning left to right: a known name in angle brackets
 * becomes its byte, a backslash-x with two hex digits becomes that byte, and anything else is
 * copied as it stands, so "<STX>12<CR>" gives 0x02, '1', '2', 0x0D.
 */
#include "frame_bytes.h"

#include <QHash>

QByteArray frameBytes(const char *readable)
{
    static const QHash<QByteArray, char> names{{"NUL", 0}, {"SOH", 1},  {"STX", 2},  {"ETX", 3},
                                               {"LF", 10}, {"CR", 13},  {"SI", 15},  {"DLE", 16},
                                               {"ESC", 27}, {"SP", 32}};
    const QByteArray in(readable);
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '<') {
            const qsizetype close = in.indexOf('>', i);
            // A '<' with no closing '>' or with an unknown name, like "<FOO>", is copied
            // literally.
            const QByteArray name = close > i ? in.mid(i + 1, close - i - 1) : QByteArray();
            if (names.contains(name)) {
                out += names[name];
                i = close;
                continue;
            }
        }
        // At least three characters must follow the backslash; "\xZZ" fails the hex parse and
        // stays as four plain bytes.
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            const int value = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}
