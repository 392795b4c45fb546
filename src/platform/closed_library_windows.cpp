/*
 * Loads closed libraries on Windows with LoadLibraryW on the UTF-16 path, finds routines with
 * GetProcAddress and frees the module in the destructor. pathFor falls back to the library's
 * Windows name, which LoadLibraryW then looks for along the system's search order.
 */
#include "platform/closed_library.h"

#include "core/runtime_error.h"

#include <windows.h>

std::shared_ptr<ClosedLibrary> ClosedLibrary::load(const QString &path)
{
    // An empty path throws 48 without calling LoadLibraryW.
    HMODULE handle = path.isEmpty() ? nullptr : LoadLibraryW(reinterpret_cast<LPCWSTR>(path.utf16()));
    if (!handle)
        throw RuntimeError(48, QStringLiteral("Error in loading DLL"));
    return std::shared_ptr<ClosedLibrary>(new ClosedLibrary(handle));
}

void *ClosedLibrary::routine(const char *name) const
{
    FARPROC address = GetProcAddress(static_cast<HMODULE>(m_handle), name);
    if (!address)
        throw RuntimeError(453, QStringLiteral("Specified DLL function not found"));
    return reinterpret_cast<void *>(address);
}

QString ClosedLibrary::pathFor(const QString &configured, const QString &windowsName)
{
    return configured.isEmpty() ? windowsName : configured;
}

ClosedLibrary::~ClosedLibrary()
{
    FreeLibrary(static_cast<HMODULE>(m_handle));
}
