/*
 * Types text into the focused window by turning each character into key events through
 * keyEventsFor, with the layout's virtual key and scan code, and passing them in order to the
 * keystroke sink.
 */
#include "channels/keystroke.h"

namespace {

const QString kShiftedSymbols = QStringLiteral("~!@#$%^&*()_+{}|:<>?");

} // namespace

bool needsShift(QChar c, const KeyLayout &layout)
{
    return kShiftedSymbols.contains(c) || c == u'"' || layout.isUpper(c);
}

QList<KeyEvent> keyEventsFor(QChar c, const KeyLayout &layout)
{
    // A carriage return is Enter down and up, with no Shift and no layout lookup.
    if (c == u'\r')
        return {{KeyEvent::kReturn, 0, 0, c}, {KeyEvent::kReturn, 0, KeyEvent::kKeyUp, c}};
    const quint8 vk = layout.virtualKey(c);
    QList<KeyEvent> events;
    if (needsShift(c, layout))
        events.append({KeyEvent::kLShift, 0, 0, {}});
    events.append({vk, layout.scanCode(c), 0, c});
    // The Shift release is sent for every character, whether or not Shift was pressed.
    events.append({KeyEvent::kLShift, 0, KeyEvent::kKeyUp, {}});
    events.append({vk, 0, KeyEvent::kKeyUp, c});
    return events;
}

void TypeChar(const Keyboard &keyboard, QChar c)
{
    for (const KeyEvent &e : keyEventsFor(c, keyboard.layout))
        keyboard.sink.send(e);
}

void TypeText(const Keyboard &keyboard, const QString &text)
{
    for (QChar c : text)
        TypeChar(keyboard, c);
}
