// Port numbers on Windows are the COM ports themselves.
#include "platform/serial_port_control.h"
#include "platform/serial_settings.h"

#include <windows.h>

QString serialDevicePath(int n, const QString &)
{
    return QStringLiteral("COM%1").arg(n);
}

bool receiveNeedsPolling()
{
    // Wine 8 completes WaitCommEvent without posting to the I/O completion port Qt SerialPort
    // waits on, so Qt hears of arriving bytes only when a read is asked for.
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}
