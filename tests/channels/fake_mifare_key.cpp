// A stand-in for a site's closed key library: the key is the card number, then the bytes
// B0 A1 (one double-byte character in CP949), a zero byte and "Z"; the card number buffer is
// overwritten, as the library may do.
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#define KEY_EXPORT extern "C" __declspec(dllexport)
#define KEY_CALL __stdcall
#else
#define KEY_EXPORT extern "C" __attribute__((visibility("default")))
#define KEY_CALL
#endif

KEY_EXPORT std::int32_t KEY_CALL GetMifareKey(char *cardNumber, char *keyBuffer)
{
    std::memcpy(keyBuffer, cardNumber, 8);
    const char tail[] = {'\xB0', '\xA1', '\0', 'Z'};
    std::memcpy(keyBuffer + 8, tail, sizeof tail);
    std::memset(cardNumber, '#', std::strlen(cardNumber));
    return -1;
}
