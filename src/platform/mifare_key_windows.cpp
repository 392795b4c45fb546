/*
 * Loads GetMifareKey with LoadLibraryW and wraps it as a MifareKey whose captured shared_ptr frees
 * the module when the last copy goes.
 */
#include "platform/mifare_key.h"

#include <windows.h>

#include <cstdint>
#include <memory>

MifareKey loadMifareKeyLibrary(const QString &libraryPath, QString &error)
{
    // An empty path loads by the bare library name, found through the Windows search order.
    const QString name = libraryPath.isEmpty() ? QStringLiteral("S1_MifareKey.dll") : libraryPath;
    std::shared_ptr<std::remove_pointer_t<HMODULE>> library(
        LoadLibraryW(reinterpret_cast<LPCWSTR>(name.utf16())), [](HMODULE handle) {
            if (handle)
                FreeLibrary(handle);
        });
    using Routine = std::int32_t(__stdcall *)(char *cardNumber, char *keyBuffer);
    // Through the generic function pointer type, which any function pointer converts to.
    const auto routine = library ? reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(
                                       GetProcAddress(library.get(), "GetMifareKey")))
                                 : nullptr;
    if (!routine) {
        // GetLastError holds the code of whichever call failed, LoadLibraryW or GetProcAddress.
        error = name + QStringLiteral(": Windows error %1").arg(GetLastError());
        return {};
    }
    return [library, routine](const QByteArray &cardNumber) { return callGetMifareKey(routine, cardNumber); };
}
