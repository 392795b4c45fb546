/*
 * Loads GetMifareKey through ClosedLibrary and wraps it as a MifareKey whose captured library
 * pointer keeps the library loaded.
 */
#include "platform/mifare_key.h"

#include "core/runtime_error.h"
#include "platform/closed_library.h"

#include <cstdint>

MifareKey loadMifareKeyLibrary(const QString &libraryPath, QString &error)
{
    const QString path = ClosedLibrary::pathFor(libraryPath, QStringLiteral("S1_MifareKey.dll"));
    // No path from pathFor: a null function, `error` untouched.
    if (path.isEmpty())
        return {};
    using Routine = std::int32_t(CLOSED_LIBRARY_CALL *)(char *cardNumber, char *keyBuffer);
    try {
        const std::shared_ptr<ClosedLibrary> library = ClosedLibrary::load(path);
        const auto routine = reinterpret_cast<Routine>(library->routine("GetMifareKey"));
        return [library, routine](const QByteArray &cardNumber) { return callGetMifareKey(routine, cardNumber); };
    } catch (const RuntimeError &e) {
        // A load or lookup failure gives a null function, with the path and reason in `error`.
        error = path + QStringLiteral(": ") + e.description();
        return {};
    }
}
