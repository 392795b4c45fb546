// Web answer bodies: both decodings take any bytes; valid UTF-8 decodes as UTF-8 does, and
// ASCII decodes to itself.
#include "core/runtime_error.h"
#include "fuzz_target.h"
#include "web/response_decoding.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

bool isAscii(const QByteArray &b)
{
    return std::all_of(b.begin(), b.end(), [](char c) { return std::uint8_t(c) < 0x80; });
}

} // namespace

GB_FUZZ_TARGET(answer_body)
{
    static const AnsiCodec codec;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString ansi = byte_to_string(body, codec);
    if (isAscii(body))
        fuzzRequire(ansi == QString::fromLatin1(body), "ASCII decodes to itself");

    // Qt's stateless UTF-8 decoder is the reference: afterwards hasError tells whether the body
    // was valid UTF-8, and expected is what UTF8_Encode2 must then return.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString expected = strict(body);
    bool cutOff = false;
    QString utf8;
    // UTF8_Encode2 may throw only error 9; any other code aborts the run, and a caught 9 is
    // recorded for the later checks.
    try {
        utf8 = UTF8_Encode2(body);
    } catch (const RuntimeError &e) {
        fuzzRequire(e.code() == 9, "a cut-off sequence is the only error");
        cutOff = true;
    }
    if (!strict.hasError())
        fuzzRequire(!cutOff && utf8 == expected, "valid UTF-8 decodes as UTF-8");

    QString text;
    // decodeAnswerBody must return the ANSI decoding, or throw 9 only when UTF8_Encode2 also did,
    // leaving text equal to that ANSI decoding.
    try {
        fuzzRequire(decodeAnswerBody(body, codec, text) == ansi, "the answer's ANSI decoding comes back");
    } catch (const RuntimeError &e) {
        fuzzRequire(e.code() == 9 && cutOff && text == ansi, "a cut-off UTF-8 answer leaves its ANSI text");
    }
}
