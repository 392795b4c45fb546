/*
 * Turns what reaches the gate application into printed lines. Typed characters are buffered, so a
 * run of key presses prints as one "typed:" line just before the next other line or an explicit
 * flush.
 */
#include "event_lines.h"

#include "core/ansi_codec.h"

#include <cstdio>

namespace {

void print(const QString &text)
{
    std::fputs(text.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

void EventLines::send(const KeyEvent &event)
{
    // Only key-down events carrying a character count, so each keystroke adds its character once.
    if (!event.isKeyUp() && !event.ch.isNull())
        m_typed += event.ch;
}

CopyDataResult EventLines::send(const QString &, quint64, const CopyDataRecord &record)
{
    const QByteArray text = record.data.left(record.data.indexOf('\0'));
    line(QStringLiteral("copydata: %1 ").arg(record.dwData) + m_codec.decode(text));
    return CopyDataResult::Handled;
}

void EventLines::line(const QString &text)
{
    flushTyped();
    print(text);
}

void EventLines::flushTyped()
{
    if (m_typed.isEmpty())
        return;
    const QString typed = std::exchange(m_typed, {});
    // One trailing carriage return, the closing Enter, is dropped, e.g. "AB\r" prints "typed: AB".
    print(QStringLiteral("typed: ") + (typed.endsWith(u'\r') ? typed.chopped(1) : typed));
}
