// The US keyboard as the key injection of the gate PCs numbers it: virtual keys and set-1
// scan codes. Used where the system has no such numbers to ask (X11); the X backend types
// by character and takes only the character from each event.
#include "platform/keystroke_sink.h"

#include <QHash>

namespace {

struct KeyRow {
    char plain;
    char shifted;
    quint8 vk;
    quint8 scan;
};

// Letters and digits have their upper-case and digit codes as virtual keys.
constexpr KeyRow kRows[] = {
    {'1', '!', '1', 0x02}, {'2', '@', '2', 0x03}, {'3', '#', '3', 0x04}, {'4', '$', '4', 0x05},
    {'5', '%', '5', 0x06}, {'6', '^', '6', 0x07}, {'7', '&', '7', 0x08}, {'8', '*', '8', 0x09},
    {'9', '(', '9', 0x0A}, {'0', ')', '0', 0x0B}, {'-', '_', 0xBD, 0x0C}, {'=', '+', 0xBB, 0x0D},
    {'q', 'Q', 'Q', 0x10}, {'w', 'W', 'W', 0x11}, {'e', 'E', 'E', 0x12}, {'r', 'R', 'R', 0x13},
    {'t', 'T', 'T', 0x14}, {'y', 'Y', 'Y', 0x15}, {'u', 'U', 'U', 0x16}, {'i', 'I', 'I', 0x17},
    {'o', 'O', 'O', 0x18}, {'p', 'P', 'P', 0x19}, {'[', '{', 0xDB, 0x1A}, {']', '}', 0xDD, 0x1B},
    {'a', 'A', 'A', 0x1E}, {'s', 'S', 'S', 0x1F}, {'d', 'D', 'D', 0x20}, {'f', 'F', 'F', 0x21},
    {'g', 'G', 'G', 0x22}, {'h', 'H', 'H', 0x23}, {'j', 'J', 'J', 0x24}, {'k', 'K', 'K', 0x25},
    {'l', 'L', 'L', 0x26}, {';', ':', 0xBA, 0x27}, {'\'', '"', 0xDE, 0x28}, {'`', '~', 0xC0, 0x29},
    {'\\', '|', 0xDC, 0x2B}, {'z', 'Z', 'Z', 0x2C}, {'x', 'X', 'X', 0x2D}, {'c', 'C', 'C', 0x2E},
    {'v', 'V', 'V', 0x2F}, {'b', 'B', 'B', 0x30}, {'n', 'N', 'N', 0x31}, {'m', 'M', 'M', 0x32},
    {',', '<', 0xBC, 0x33}, {'.', '>', 0xBE, 0x34}, {'/', '?', 0xBF, 0x35}, {' ', ' ', 0x20, 0x39},
    {'\t', '\t', 0x09, 0x0F},
};

class UsKeyLayout : public KeyLayout {
public:
    UsKeyLayout()
    {
        for (const KeyRow &row : kRows) {
            m_keys.insert(QChar::fromLatin1(row.plain), &row);
            m_keys.insert(QChar::fromLatin1(row.shifted), &row);
        }
    }
    quint8 virtualKey(QChar c) const override
    {
        const KeyRow *row = m_keys.value(c);
        return row ? row->vk : 0xFF;
    }
    quint8 scanCode(QChar c) const override
    {
        const KeyRow *row = m_keys.value(c);
        return row ? row->scan : 0xFF; // the low byte of the system's "no such key" answer
    }
    bool isUpper(QChar c) const override { return c.isUpper(); }

private:
    QHash<QChar, const KeyRow *> m_keys;
};

} // namespace

const KeyLayout &systemKeyLayout()
{
    static const UsKeyLayout layout;
    return layout;
}
