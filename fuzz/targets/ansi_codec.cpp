// The ANSI codec: any bytes survive decode and encode; any text encodes to bytes that decode
// to a text which encodes to the same bytes again.
#include "core/ansi_codec.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

GB_FUZZ_TARGET(ansi_codec)
{
    static const AnsiCodec codecs[] = {AnsiCodec(), AnsiCodec(QStringLiteral("CP1252")),
                                       AnsiCodec(QStringLiteral("no-such-code-page"))};
    FuzzInput in(data, size);
    const AnsiCodec &codec = codecs[in.pick(3)];
    const bool asText = in.byte() & 1;
    if (asText) {
        const QString text = in.restUtf16();
        const QByteArray once = codec.encode(text);
        fuzzRequire(codec.encode(codec.decode(once)) == once, "encoded text round-trips as bytes");
    } else {
        const QByteArray bytes = in.rest();
        fuzzRequire(codec.encode(codec.decode(bytes)) == bytes, "bytes survive decode and encode");
    }
}
