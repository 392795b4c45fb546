// Port numbers on Windows are the COM ports themselves. Waits go through Qt in whole
// milliseconds; a device is gone when the port's handle no longer answers.
#include "platform/serial_open.h"
#include "platform/serial_port_control.h"
#include "platform/serial_settings.h"

#include <QSerialPort>
#include <windows.h>

QString serialDevicePath(int n, const QString &)
{
    return QStringLiteral("COM%1").arg(n);
}

QString serialDeviceFallbackNote(int, const QString &)
{
    return {};
}

QString serialDeviceTrustProblem(const QString &, const QString &)
{
    return {}; // COM ports are no entries of a folder another user could write
}

OpenProbe openSerialDeviceOnce(const QString &path)
{
    const QString device = QStringLiteral("\\\\.\\") + path;
    const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(device.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return {};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return {OpenFailure::Missing, QStringLiteral("no such COM port")};
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        return {OpenFailure::InUse, QStringLiteral("another port or program")}; // a COM port opens once only
    return {OpenFailure::Other, QStringLiteral("Windows error %1").arg(error)};
}

QString serialPermissionAdvice()
{
    return QStringLiteral("the COM port's driver refuses this user");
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
