#pragma once

#include <QByteArray>
#include <QString>

struct Context;

// The key of the encrypted QR codes, 32 hexadecimal digits for 16 bytes.
inline constexpr const char *kQrKeyHex = "A7C2E51F0B9D46830C5E7A21F4B8D609";
// The closed library's buffer: the longest code it decrypts, in bytes.
inline constexpr int kQrBufferBytes = 129;

// The 16 key bytes and the closing 0 the decryption routine is handed.
QByteArray qrKeyBytes();

// The plain text of an encrypted QR code (hex digits, two per byte, an odd last digit alone):
// the bytes the decryption leaves, STX and ETX dropped, each unit separator read as ",".
// Empty when the decryption refuses the code. The decryption is DoDecryptionProcess of the
// closed library named by [LOCAL] SENDEC_LIBRARY (on Windows Sendec.dll by default), else the
// built-in reference cipher. Throws RuntimeError for a code of more than 129 bytes or a pair
// that is not hex, 48/453 for a library that cannot be loaded or lacks the routine.
QString DecryptQrCode(Context &ctx, const QString &qrCode);
