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
    if (GetStdHandle(STD_OUTPUT_HANDLE) || GetStdHandle(STD_ERROR_HANDLE) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    useUtf8ConsoleOutput();
}
