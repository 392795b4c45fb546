#pragma once

#include "platform/keystroke_sink.h"

#include <QList>
#include <QString>

// Typing a text into whatever window has the keyboard focus, one character after the other.
struct Keyboard {
    KeystrokeSink &sink;
    const KeyLayout &layout;
};

// The key events that type `c`: Enter for a carriage return; for every other character an
// optional left-Shift press, the key press, a left-Shift release (always) and the key
// release, Shift let go before the key.
QList<KeyEvent> keyEventsFor(QChar c, const KeyLayout &layout);

// True for the characters typed with Shift held: the shifted symbols, the double quote and
// upper-case letters.
bool needsShift(QChar c, const KeyLayout &layout);

void TypeChar(const Keyboard &keyboard, QChar c);
void TypeText(const Keyboard &keyboard, const QString &text);
