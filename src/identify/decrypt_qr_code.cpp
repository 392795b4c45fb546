/*
 * Decrypts a hex-encoded QR code into text. The hex becomes bytes in a fixed buffer, and a key is
 * built. Both go to a decryption routine: the closed library's routine when a library path
 * resolves, otherwise referenceDecryption. The routine's result length decides how many bytes are
 * turned back into text, and a routine returning 0 yields the empty text.
 */
#include "identify/decrypt_qr_code.h"

#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "identify/reference_cipher.h"
#include "platform/closed_library.h"
#include "startup/context.h"

#include <array>

namespace {

using Buffer = std::array<unsigned char, kQrBufferBytes>;
using DecryptionRoutine = qint16(CLOSED_LIBRARY_CALL *)(unsigned char *key, unsigned char *buffer, qint32 *length);

// Each pair of hex digits (an odd last digit alone) as the next byte of the buffer.
qint32 fillBuffer(const QString &qrCode, Buffer &buffer)
{
    const QString bytes = HexToText(qrCode);
    // A code longer than the buffer is refused before any byte is written.
    if (bytes.size() > kQrBufferBytes)
        throw RuntimeError::subscriptOutOfRange();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        buffer[i] = static_cast<unsigned char>(bytes[i].unicode());
    return qint32(bytes.size());
}

qint16 decrypt(const Context &ctx, QByteArray &key, Buffer &buffer, qint32 &length)
{
    const QString path = ClosedLibrary::pathFor(ctx.localValue(QStringLiteral("SENDEC_LIBRARY")), QStringLiteral("Sendec.dll"));
    auto *k = reinterpret_cast<unsigned char *>(key.data());
    // An empty library path selects the built-in reference routine.
    if (path.isEmpty())
        return referenceDecryption(k, buffer.data(), &length);
    const auto library = ClosedLibrary::load(path);
    const auto routine = reinterpret_cast<DecryptionRoutine>(library->routine("DoDecryptionProcess"));
    return routine(k, buffer.data(), &length);
}

QString plainText(const Buffer &buffer, qint32 length)
{
    // The routine may change length, so it is checked against the buffer again before the bytes
    // are read.
    if (length > kQrBufferBytes)
        throw RuntimeError::subscriptOutOfRange();
    QString plain;
    for (qint32 i = 0; i < length; ++i) {
        const char byte = static_cast<char>(buffer[i]);
        if (byte == 2 || byte == 3)
            continue;
        // Bytes 2 and 3 are dropped and byte 31 becomes a comma. Every other byte is converted
        // alone through BytesToText.
        plain += byte == 31 ? QStringLiteral(",") : BytesToText(QByteArray(1, byte));
    }
    return plain;
}

} // namespace

QByteArray qrKeyBytes()
{
    // The decoded key gets one NUL byte appended.
    return QByteArray::fromHex(kQrKeyHex) + QByteArray(1, '\0');
}

QString DecryptQrCode(Context &ctx, const QString &qrCode)
{
    QByteArray key = qrKeyBytes();
    // The buffer starts zeroed, so bytes past the code are 0 when the routine reads them.
    Buffer buffer{};
    qint32 length = fillBuffer(qrCode, buffer);
    if (decrypt(ctx, key, buffer, length) == 0)
        return {};
    return plainText(buffer, length);
}
