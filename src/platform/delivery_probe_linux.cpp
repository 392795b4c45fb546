/*
 * Runs the self-check's delivery probes on Linux. The keystroke probe opens the X display, asks
 * for XTest and closes the display again. The copy-data probe hands off to receiverProblem in the
 * configured or default socket folder.
 */
#include "platform/delivery_probe.h"

#include "platform/copy_data_socket.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

QString keystrokeTargetProblem()
{
    const QString name = qEnvironmentVariable("DISPLAY");
    // XOpenDisplay(nullptr) picks up DISPLAY itself. The variable is read only for the message, so
    // an unset DISPLAY shows as "[]".
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QStringLiteral("no X display [%1]").arg(name);
    int event = 0, error = 0, major = 0, minor = 0;
    const bool xtest = XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    return xtest ? QString() : QStringLiteral("the X display [%1] has no XTest extension").arg(name);
}

QString keystrokeTargetName()
{
    return QStringLiteral("X display with XTest [") + qEnvironmentVariable("DISPLAY") + u']';
}

QString copyDataTargetProblem(const QString &socketDir, const QString &title)
{
    return copydata::receiverProblem(socketDir.isEmpty() ? copydata::defaultSocketDir() : socketDir, title);
}
