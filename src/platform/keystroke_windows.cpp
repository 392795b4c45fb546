// Keystrokes on Windows: keybd_event with the numbers the live keyboard layout gives.
#include "platform/keystroke_sink.h"

#include <optional>
#include <windows.h>

namespace {

class KeybdEventSink : public KeystrokeSink {
public:
    void send(const KeyEvent &e) override { keybd_event(e.vk, e.scan, e.flags, 0); }
};

class NullKeystrokeSink : public KeystrokeSink {
public:
    void send(const KeyEvent &) override {}
};

constexpr quint8 kNoKey = 0xFF;

// The character as one byte of the ANSI code page; none for a character the code page lacks
// or writes with two bytes, which no key of the layout types.
std::optional<char> ansiByte(QChar c)
{
    const QByteArray local = QString(c).toLocal8Bit();
    if (local.size() != 1 || (local.at(0) == '?' && c != u'?'))
        return std::nullopt;
    return local.at(0);
}

class WindowsKeyLayout : public KeyLayout {
public:
    quint8 virtualKey(QChar c) const override
    {
        const std::optional<char> ansi = ansiByte(c);
        return ansi ? quint8(VkKeyScanA(*ansi) & 0xFF) : kNoKey;
    }
    quint8 scanCode(QChar c) const override
    {
        const std::optional<char> ansi = ansiByte(c);
        if (!ansi)
            return kNoKey;
        char in[2] = {*ansi, 0};
        char oem[2] = {0, 0};
        CharToOemA(in, oem);
        return quint8(OemKeyScan(quint8(oem[0])) & 0xFF);
    }
    bool isUpper(QChar c) const override
    {
        const std::optional<char> ansi = ansiByte(c);
        return ansi && IsCharUpperA(*ansi) != 0;
    }
};

} // namespace

const KeyLayout &systemKeyLayout()
{
    static const WindowsKeyLayout layout;
    return layout;
}

std::unique_ptr<KeystrokeSink> makeKeystrokeSink(const QString &backend, std::function<void(const QString &)>)
{
    if (backend.trimmed().toLower() == QLatin1String("none"))
        return std::make_unique<NullKeystrokeSink>();
    return std::make_unique<KeybdEventSink>();
}
