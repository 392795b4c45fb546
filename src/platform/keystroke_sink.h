#pragma once

#include <QChar>
#include <QString>
#include <functional>
#include <memory>

// One synthesized key event in the form the system's key injection takes: virtual key,
// scan code and flags, plus the character the key types (null for the Shift key), so a
// backend that works on characters rather than key numbers can type the same text.
struct KeyEvent {
    quint8 vk = 0;
    quint8 scan = 0;
    quint32 flags = 0;
    QChar ch;

    static constexpr quint8 kReturn = 13;   // VK_RETURN
    static constexpr quint8 kLShift = 0xA0; // VK_LSHIFT
    static constexpr quint32 kKeyUp = 2;    // KEYEVENTF_KEYUP

    bool isKeyUp() const { return flags & kKeyUp; }
    bool operator==(const KeyEvent &) const = default;
};

// Where key events go: the system's input stream, or nowhere.
class KeystrokeSink {
public:
    virtual ~KeystrokeSink() = default;
    virtual void send(const KeyEvent &event) = 0;
    // Why the events sent are being dropped (no display, say); empty while they go out.
    virtual QString failure() const { return {}; }
};

// What the typing asks of the keyboard layout for one character.
class KeyLayout {
public:
    virtual ~KeyLayout() = default;
    // The virtual key of the character's key (shift state dropped); 0xFF when none.
    virtual quint8 virtualKey(QChar c) const = 0;
    // The scan code of the character's key in the OEM code page; 0xFF when none.
    virtual quint8 scanCode(QChar c) const = 0;
    virtual bool isUpper(QChar c) const = 0;
};

// The layout of this platform: the live one on Windows, the US table elsewhere.
const KeyLayout &systemKeyLayout();

// The keystroke backend named by `backend` ("" for this platform's default). Linux knows
// "xtest" (the default: the X display in DISPLAY), "stdout" (the typed characters, Enter
// as a line end) and "none". `log` gets the one line written when keystrokes are dropped.
std::unique_ptr<KeystrokeSink> makeKeystrokeSink(const QString &backend,
                                                 std::function<void(const QString &)> log);
