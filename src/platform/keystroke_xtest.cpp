// Keystrokes on Linux: XTest key events on the X display named by DISPLAY. X numbers keys
// differently from the gate PCs, so this backend types by character: it looks the
// character's keysym up in the live keyboard map and holds Shift when the key's shifted
// level carries it. A character the map lacks is typed on a spare keycode mapped for the
// moment.
#include "platform/keystroke_sink.h"

#include <cstdio>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr useconds_t kRemapPauseUs = 50000;

class NullKeystrokeSink : public KeystrokeSink {
public:
    void send(const KeyEvent &) override {}
};

// Writes what would be typed: each character once (on its key press), Enter as a line end.
class StdoutKeystrokeSink : public KeystrokeSink {
public:
    void send(const KeyEvent &e) override
    {
        if (e.isKeyUp() || e.ch.isNull())
            return;
        const QByteArray bytes = e.ch == u'\r' ? QByteArray("\n") : QString(e.ch).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
};

KeySym keysymOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\r' || u == u'\n')
        return XK_Return;
    if (u == u'\t')
        return XK_Tab;
    if ((u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFF))
        return u;
    return 0x01000000 | u;
}

class XTestKeystrokeSink : public KeystrokeSink {
public:
    explicit XTestKeystrokeSink(std::function<void(const QString &)> log) : m_log(std::move(log)) {}
    ~XTestKeystrokeSink() override
    {
        if (!m_display)
            return;
        if (m_spareCode)
            mapSpare(NoSymbol);
        XCloseDisplay(m_display);
    }

    void send(const KeyEvent &e) override
    {
        if (e.vk == KeyEvent::kLShift || !display())
            return; // Shift follows the X layout, not the gate PC's
        if (e.isKeyUp())
            release();
        else
            press(keysymOf(e.ch));
        XSync(m_display, False);
    }
    QString failure() const override
    {
        return m_failed ? QStringLiteral("no X display with XTest [") + qEnvironmentVariable("DISPLAY") + u']' : QString();
    }

private:
    Display *display()
    {
        if (!m_display && !m_failed) {
            m_display = XOpenDisplay(nullptr);
            int event = 0, error = 0, major = 0, minor = 0;
            if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
                XCloseDisplay(m_display);
                m_display = nullptr;
            }
            m_failed = !m_display;
            if (m_failed && m_log)
                m_log(QStringLiteral("TypeText: no X display with XTest [") + qEnvironmentVariable("DISPLAY")
                      + QStringLiteral("], keystrokes are dropped"));
        }
        return m_display;
    }

    void press(KeySym sym)
    {
        m_key = XKeysymToKeycode(m_display, sym);
        const bool spare = m_key == 0;
        if (spare && !(m_key = mapSpare(sym)))
            return;
        m_shift = !spare && XkbKeycodeToKeysym(m_display, m_key, 0, 0) != sym;
        if (m_shift)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, XK_Shift_L), True, CurrentTime);
        XTestFakeKeyEvent(m_display, m_key, True, CurrentTime);
    }

    void release()
    {
        if (m_key == 0)
            return;
        if (m_shift)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, XK_Shift_L), False, CurrentTime);
        XTestFakeKeyEvent(m_display, m_key, False, CurrentTime);
        m_key = 0;
        m_shift = false;
    }

    // Puts `sym` on the one spare keycode this sink borrows (restored when it ends). Clients
    // read a key through the map they hold when they handle it, so the map changes only
    // after they had a moment for the key typed before.
    KeyCode mapSpare(KeySym sym)
    {
        if (!m_spareCode)
            m_spareCode = spareKeycode();
        else
            usleep(kRemapPauseUs);
        if (m_spareCode) {
            XChangeKeyboardMapping(m_display, m_spareCode, 1, &sym, 1);
            XSync(m_display, False);
        }
        return m_spareCode;
    }

    // The highest keycode that carries no keysym at all.
    KeyCode spareKeycode()
    {
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(m_display, &low, &high);
        KeySym *map = XGetKeyboardMapping(m_display, KeyCode(low), high - low + 1, &perCode);
        KeyCode found = 0;
        for (int code = high; code >= low && found == 0; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty)
                found = KeyCode(code);
        }
        XFree(map);
        return found;
    }

    std::function<void(const QString &)> m_log;
    Display *m_display = nullptr;
    bool m_failed = false;
    KeyCode m_key = 0;
    bool m_shift = false;
    KeyCode m_spareCode = 0;
};

} // namespace

std::unique_ptr<KeystrokeSink> makeKeystrokeSink(const QString &backend,
                                                 std::function<void(const QString &)> log)
{
    const QString name = backend.trimmed().toLower();
    if (name == QLatin1String("none"))
        return std::make_unique<NullKeystrokeSink>();
    if (name == QLatin1String("stdout"))
        return std::make_unique<StdoutKeystrokeSink>();
    return std::make_unique<XTestKeystrokeSink>(std::move(log));
}
