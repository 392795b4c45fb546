#include "platform/delivery_probe.h"

#include <windows.h>

QString keystrokeTargetProblem()
{
    return {}; // keybd_event types into the interactive desktop, which a tray program has
}

QString keystrokeTargetName()
{
    return QStringLiteral("keybd_event into the interactive desktop");
}

QString copyDataTargetProblem(const QString &, const QString &title)
{
    const HWND window = FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(title.utf16()));
    return window ? QString() : QStringLiteral("no window titled [%1]").arg(title);
}
