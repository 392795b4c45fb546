#pragma once

#include <QString>
#include <memory>

// The calling convention of the closed libraries' routines: stdcall on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define CLOSED_LIBRARY_CALL __stdcall
#else
#define CLOSED_LIBRARY_CALL
#endif

// A closed site library loaded by name at run time (a shared object on Linux, a DLL on
// Windows), kept loaded for as long as a handle to it lives. Routines are looked up by
// their exported names; the caller casts them to the routine's own type.
class ClosedLibrary {
public:
    // The library at `path`; throws RuntimeError 48 "Error in loading DLL" when it cannot be
    // loaded (a missing file, a wrong architecture, a missing dependency).
    static std::shared_ptr<ClosedLibrary> load(const QString &path);

    // The routine exported as `name`; throws RuntimeError 453 "Specified DLL function not
    // found" when the library has none.
    void *routine(const char *name) const;

    // The file a site configures for a library: `configured` when set; otherwise the
    // library's Windows name on Windows (found the system's usual way), and nothing on
    // other systems, where the built-in reference component stands in.
    static QString pathFor(const QString &configured, const QString &windowsName);

    ~ClosedLibrary();
    ClosedLibrary(const ClosedLibrary &) = delete;
    ClosedLibrary &operator=(const ClosedLibrary &) = delete;

private:
    explicit ClosedLibrary(void *handle) : m_handle(handle) {}

    void *m_handle;
};
