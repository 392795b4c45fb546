#include "platform/console_output.h"

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace {

UINT g_consoleCodePage = 0;

void restoreConsoleCodePage()
{
    SetConsoleOutputCP(g_consoleCodePage);
}

// A standard handle that leads to a file or a pipe; not one that is missing or a console's,
// which a GUI program may hold without being attached to that console.
bool redirected(DWORD which)
{
    const DWORD type = GetFileType(GetStdHandle(which));
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

} // namespace

void useUtf8ConsoleOutput()
{
    g_consoleCodePage = GetConsoleOutputCP(); // 0: no console
    if (g_consoleCodePage == 0 || g_consoleCodePage == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8))
        return;
    std::atexit(restoreConsoleCodePage);
}

void useParentConsoleOutput()
{
    if (redirected(STD_OUTPUT_HANDLE) || redirected(STD_ERROR_HANDLE) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    useUtf8ConsoleOutput();
}
