// Stand-ins for the sites' closed decryption libraries, built as one loadable module.
// DoDecryptionProcess (the QR library): checks the key it is handed (the QR key and a closing
// zero), XORs every byte with the key's first byte and leaves one byte less (the code's last
// byte is a pad); refuses an empty code. DodivaDecrypt (the card issuer's): a buffer that
// starts "ENC:" loses the prefix and gets the status "TR", any other the status "NO".
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#define SITE_EXPORT extern "C" __declspec(dllexport)
#define SITE_CALL __stdcall
#else
#define SITE_EXPORT extern "C" __attribute__((visibility("default")))
#define SITE_CALL
#endif

namespace {
const unsigned char kQrKey[17] = {0xA7, 0xC2, 0xE5, 0x1F, 0x0B, 0x9D, 0x46, 0x83, 0x0C,
                                  0x5E, 0x7A, 0x21, 0xF4, 0xB8, 0xD6, 0x09, 0x00};
}

SITE_EXPORT std::int16_t SITE_CALL DoDecryptionProcess(unsigned char *key, unsigned char *buffer, std::int32_t *length)
{
    if (*length < 1 || std::memcmp(key, kQrKey, sizeof kQrKey) != 0)
        return 0;
    for (std::int32_t i = 0; i < *length; ++i)
        buffer[i] ^= key[0];
    *length -= 1;
    return 1;
}

SITE_EXPORT std::int16_t SITE_CALL DodivaDecrypt(char *buffer, std::int32_t *length, char *status)
{
    const bool encrypted = *length >= 4 && std::memcmp(buffer, "ENC:", 4) == 0;
    if (encrypted) {
        std::memmove(buffer, buffer + 4, std::size_t(*length - 4 + 1));
        *length -= 4;
    }
    std::memcpy(status, encrypted ? "TR" : "NO", 3);
    return 1;
}
