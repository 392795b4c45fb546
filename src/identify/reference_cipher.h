#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The built-in stand-in for the closed QR decryption library: XTEA (64-bit blocks, 128-bit
// key, 32 cycles) in counter mode. A code is an 8-byte nonce followed by the plain bytes
// XORed with XTEA(key, nonce + block index), both big-endian. docs/qr_reference_cipher.md
// tells a site how to issue such codes.

// The decryption entry with the closed library's contract: `key` the 16 key bytes, `buffer`
// the code bytes, `length` their count. Decrypts in place (the plain bytes move to the
// front), leaves the plain length in `length` and returns a value other than 0; returns 0
// and leaves the buffer alone when the length cannot hold a nonce and one byte or exceeds
// the 129-byte buffer.
qint16 referenceDecryption(const unsigned char *key, unsigned char *buffer, qint32 *length);

// The code of `plain` under `key` with `nonce`: 8 + plain.size() bytes.
QByteArray referenceEncryption(const QByteArray &key, const QByteArray &plain, quint64 nonce);

// A site's QR code for the fields of `fields` (separated by ","; the mobile card QR holds
// five: two the check ignores, the user ID, the card issue number and the generation time
// "yyyymmddhhnnss"): the plain text STX + fields separated by the unit separator + ETX,
// encrypted under the key of these codes, as upper-case hex digits.
QString referenceQrCode(const QString &fields, quint64 nonce);
