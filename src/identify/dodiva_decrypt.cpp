#include "identify/dodiva_decrypt.h"

#include "core/runtime_error.h"
#include "platform/closed_library.h"
#include "startup/context.h"

#include <array>

namespace {

// DodivaDecrypt(buffer, length, status): `buffer` holds `length` bytes and a closing zero
// (kDodivaBufferBytes in all); the routine replaces them with the plain text, leaves its
// length, and writes two status characters and a zero into `status`.
using DodivaRoutine = qint16(CLOSED_LIBRARY_CALL *)(char *buffer, qint32 *length, char *status);

} // namespace

QString diziMobileStatus(Context &ctx, QString &buffer)
{
    const QString path = ctx.localValue(QStringLiteral("DODIVA_LIBRARY"));
    if (path.isEmpty())
        return {};
    const auto library = ClosedLibrary::load(path);
    const auto routine = reinterpret_cast<DodivaRoutine>(library->routine("DodivaDecrypt"));
    const QByteArray bytes = ctx.codec.encode(buffer);
    if (bytes.size() >= kDodivaBufferBytes)
        throw RuntimeError::subscriptOutOfRange();
    std::array<char, kDodivaBufferBytes> data{};
    std::copy(bytes.begin(), bytes.end(), data.begin());
    qint32 length = qint32(bytes.size());
    std::array<char, 3> status{};
    routine(data.data(), &length, status.data());
    if (length < 0 || length >= kDodivaBufferBytes)
        throw RuntimeError::subscriptOutOfRange();
    buffer = ctx.codec.decode(QByteArray(data.data(), length));
    return QString::fromLatin1(status.data(), qstrnlen(status.data(), 2));
}
