/*
 * Loads closed libraries on Linux through dlopen, looks up routines with dlsym and unloads with
 * dlclose when the last shared handle goes. RTLD_NOW makes unresolved symbols fail at load time
 * rather than at the first call. pathFor passes the configured path through unchanged.
 */
#include "platform/closed_library.h"

#include "core/runtime_error.h"

#include <QFile>

#include <dlfcn.h>

std::shared_ptr<ClosedLibrary> ClosedLibrary::load(const QString &path)
{
    // An empty path, which pathFor yields when nothing is configured, never reaches dlopen and
    // throws 48 just like a failed load.
    void *handle = path.isEmpty() ? nullptr : dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw RuntimeError(48, QStringLiteral("Error in loading DLL"));
    return std::shared_ptr<ClosedLibrary>(new ClosedLibrary(handle));
}

void *ClosedLibrary::routine(const char *name) const
{
    dlerror();
    void *address = dlsym(m_handle, name);
    if (!address)
        throw RuntimeError(453, QStringLiteral("Specified DLL function not found"));
    return address;
}

QString ClosedLibrary::pathFor(const QString &configured, const QString &)
{
    return configured;
}

ClosedLibrary::~ClosedLibrary()
{
    dlclose(m_handle);
}
