// Keystrokes on Windows: keybd_event with the numbers the live keyboard layout gives.
#include "platform/keystroke_sink.h"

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

char ansiOf(QChar c)
{
    const QByteArray local = QString(c).toLocal8Bit();
    return local.isEmpty() ? '?' : local.at(0);
}

class WindowsKeyLayout : public KeyLayout {
public:
    quint8 virtualKey(QChar c) const override { return quint8(VkKeyScanA(ansiOf(c)) & 0xFF); }
    quint8 scanCode(QChar c) const override
    {
        char in[2] = {ansiOf(c), 0};
        char oem[2] = {0, 0};
        CharToOemA(in, oem);
        return quint8(OemKeyScan(quint8(oem[0])) & 0xFF);
    }
    bool isUpper(QChar c) const override { return IsCharUpperA(ansiOf(c)) != 0; }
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
