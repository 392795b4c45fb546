// Bytes and their text forms: one character per byte, hex and back give the same bytes.
#include "core/byte_text.h"
#include "core/runtime_error.h"
#include "fuzz_target.h"

GB_FUZZ_TARGET(byte_text)
{
    static const AnsiCodec codec;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString asText = BytesToText(bytes);
    fuzzRequire(asText.size() == bytes.size(), "one character per byte");
    const QString hex = BytesToHex(bytes);
    fuzzRequire(hex.size() == 2 * bytes.size(), "two hex digits per byte");
    // The text form must go back through the default codec to the same hex that BytesToHex gave
    // directly.
    fuzzRequire(TextToHex(asText, codec) == hex, "the text form goes back to the same bytes");
    fuzzRequire(HexToText(hex) == asText, "hex goes back to the text form");
    fuzzRequire(codec.encode(asText) == bytes, "the codec encodes the text form to the bytes");
    const QString loose = QString::fromLatin1(bytes);
    // The raw bytes as Latin-1 may well be valid hex; only when HexToText throws must the error be
    // code 13.
    try {
        HexToText(loose);
    } catch (const RuntimeError &e) {
        fuzzRequire(e.code() == 13, "HexToText refuses non-hex with a type mismatch");
    }
    // The only property checked is that the result is a tail of the input.
    const QString trimmed = TrimLeadingZeros(loose);
    fuzzRequire(loose.endsWith(trimmed), "TrimLeadingZeros keeps the tail");
}
