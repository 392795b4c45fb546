// Port numbers on Windows are the COM ports themselves. Waits go through Qt in whole
// milliseconds; a device is gone when the port's handle no longer answers.
#include "platform/serial_port_control.h"
#include "platform/serial_settings.h"

#include <QSerialPort>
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

bool waitForSerialInput(QSerialPort &port, std::chrono::microseconds wait)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    return port.bytesAvailable() > 0 || port.waitForReadyRead(int(ms.count()));
}

qint64 serialBytesWaiting(QSerialPort &port)
{
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(HANDLE(port.handle()), &errors, &status) ? qint64(status.cbInQue) : 0;
}

bool serialDeviceGone(QSerialPort &port, const QString &)
{
    DWORD errors = 0;
    return !ClearCommError(HANDLE(port.handle()), &errors, nullptr);
}
