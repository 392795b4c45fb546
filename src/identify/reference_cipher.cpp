/*
 * Implements the XTEA counter-mode cipher in both directions: the key stream is XORed onto the
 * data, so one routine both encrypts and decrypts, and the nonce travels as the code's first 8
 * bytes.
 */
#include "identify/reference_cipher.h"

#include "identify/decrypt_qr_code.h"

#include <array>
#include <cstring>

namespace {

constexpr int kNonceBytes = 8;

quint32 bigEndian32(const unsigned char *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// XTEA encryption of one block (v0, v1) under the four key words, 32 cycles.
quint64 xtea(const std::array<quint32, 4> &k, quint64 block)
{
    quint32 v0 = quint32(block >> 32), v1 = quint32(block);
    quint32 sum = 0;
    const quint32 delta = 0x9E3779B9;
    for (int cycle = 0; cycle < 32; ++cycle) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
    return quint64(v0) << 32 | v1;
}

// XORs `count` bytes at `data` with the key stream of `nonce`.
void applyKeyStream(const unsigned char *key, quint64 nonce, unsigned char *data, qint32 count)
{
    const std::array<quint32, 4> k{bigEndian32(key), bigEndian32(key + 4), bigEndian32(key + 8), bigEndian32(key + 12)};
    for (qint32 i = 0; i < count; ++i) {
        // Each 8-byte block uses its own counter: bytes 0 to 7 take XTEA(nonce), bytes 8 to 15
        // XTEA(nonce + 1); byte 9 takes bits 55 to 48 of the second block's output.
        const quint64 stream = xtea(k, nonce + quint64(i / 8));
        data[i] ^= static_cast<unsigned char>(stream >> (56 - 8 * (i % 8)));
    }
}

} // namespace

qint16 referenceDecryption(const unsigned char *key, unsigned char *buffer, qint32 *length)
{
    if (*length <= kNonceBytes || *length > kQrBufferBytes)
        return 0;
    const quint64 nonce = quint64(bigEndian32(buffer)) << 32 | bigEndian32(buffer + 4);
    const qint32 plainLength = *length - kNonceBytes;
    std::memmove(buffer, buffer + kNonceBytes, size_t(plainLength));
    // The 8 bytes after the moved plain text still hold code bytes; zeroing them ends the plain
    // text with zeros, so a 20-byte code leaves 12 plain bytes and clears bytes 12 to 19.
    std::memset(buffer + plainLength, 0, kNonceBytes);
    applyKeyStream(key, nonce, buffer, plainLength);
    *length = plainLength;
    return 1;
}

QByteArray referenceEncryption(const QByteArray &key, const QByteArray &plain, quint64 nonce)
{
    QByteArray code(kNonceBytes, '\0');
    for (int i = 0; i < kNonceBytes; ++i)
        code[i] = char(nonce >> (56 - 8 * i));
    QByteArray body = plain;
    applyKeyStream(reinterpret_cast<const unsigned char *>(key.constData()), nonce,
                   reinterpret_cast<unsigned char *>(body.data()), qint32(body.size()));
    return code + body;
}

QString referenceQrCode(const QString &fields, quint64 nonce)
{
    // Five fields "a,b,c,d,e" give 11 plain bytes, a 19-byte code and 38 hex digits.
    const QByteArray plain = '\x02' + fields.toUtf8().replace(',', '\x1f') + '\x03';
    return QString::fromLatin1(referenceEncryption(qrKeyBytes(), plain, nonce).toHex().toUpper());
}
