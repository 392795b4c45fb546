/*
 * Loads GetMifareKey with dlopen and wraps it as a MifareKey; the captured shared_ptr calls
 * dlclose when the last copy of the function goes.
 */
#include "platform/mifare_key.h"

#include <QFile>

#include <dlfcn.h>

#include <cstdint>
#include <memory>

MifareKey loadMifareKeyLibrary(const QString &libraryPath, QString &error)
{
    if (libraryPath.isEmpty())
        return {};
    // RTLD_NOW resolves all symbols at load, so unresolved ones fail here.
    std::shared_ptr<void> library(dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL),
                                  [](void *handle) {
                                      if (handle)
                                          dlclose(handle);
                                  });
    using Routine = std::int32_t (*)(char *cardNumber, char *keyBuffer);
    // With no handle dlsym is skipped, so dlerror then reports dlopen's failure.
    const auto routine = library ? reinterpret_cast<Routine>(dlsym(library.get(), "GetMifareKey")) : nullptr;
    if (!routine) {
        const char *why = dlerror(); // names the file and what failed
        error = why ? QString::fromLocal8Bit(why) : libraryPath + QStringLiteral(": no GetMifareKey");
        return {};
    }
    return [library, routine](const QByteArray &cardNumber) { return callGetMifareKey(routine, cardNumber); };
}
