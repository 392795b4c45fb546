#pragma once

#include "state_wait.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>


// Puts the test on the X server of GATEBRIDGE_TEST_DISPLAY (scripts/test starts Xvfb), before
// the application is created; without it the test stays offscreen and skips.
inline void useTestDisplay()
{
    const QByteArray display = qgetenv("GATEBRIDGE_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

inline bool onTestDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Starts trayer, a notification area on the top edge, and waits until Qt sees it.
inline bool startTrayer(QProcess &trayer)
{
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100",
                            "--heighttype", "pixel", "--height", "32"});
    return trayer.waitForStarted(kStateWaitMs)
        && QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kStateWaitMs);
}

// Where startTrayer's notification area is: 100 x 32 pixels at the right of the top edge.
inline QRect trayArea()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.right() - 99, screen.top(), 100, 32};
}

// True once the icon sits in the notification area (embedded, with its place known), so a
// click at its centre reaches it.
inline bool iconInTray(const QSystemTrayIcon &icon)
{
    return icon.isVisible() && trayArea().contains(icon.geometry().center());
}

inline void stop(QProcess &process)
{
    process.terminate();
    process.waitForFinished(kStateWaitMs);
}
