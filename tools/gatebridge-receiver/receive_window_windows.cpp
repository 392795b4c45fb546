// The receiver on Windows: a hidden top-level window with the title, handling WM_COPYDATA.
// Qt's event loop dispatches its messages; closing the window (WM_CLOSE, as QProcess's
// terminate sends) ends the program.
#include "record_line.h"

#include <QCoreApplication>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

using OnRecord = std::function<void(const CopyDataRecord &)>;

// The record handler rides in the window's user data, set from the creation parameter.
LRESULT CALLBACK receiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
    }
    const auto *onRecord = reinterpret_cast<const OnRecord *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA && onRecord) {
        const auto *cds = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        CopyDataRecord record;
        record.dwData = quint32(cds->dwData);
        record.cbData = cds->cbData;
        record.data = QByteArray(static_cast<const char *>(cds->lpData), qsizetype(cds->cbData));
        (*onRecord)(record);
        return TRUE;
    }
    if (message == WM_DESTROY) {
        QCoreApplication::quit();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int receiveCopyData(const QString &title, const QString &, const OnRecord &onRecord)
{
    _setmode(_fileno(stdout), _O_BINARY); // the same lines as on Linux: LF, no CR
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = receiverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GatebridgeReceiver";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, reinterpret_cast<LPCWSTR>(title.utf16()),
                                  WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance,
                                  const_cast<OnRecord *>(&onRecord));
    if (!window) {
        std::fprintf(stderr, "gatebridge-receiver: cannot create the window: error %lu\n", GetLastError());
        return 1;
    }
    std::fprintf(stderr, "gatebridge-receiver: listening on window %s\n", title.toUtf8().constData());
    const int status = QCoreApplication::exec();
    if (IsWindow(window))
        DestroyWindow(window);
    return status;
}
