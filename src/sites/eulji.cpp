// 을지 and viru (을지 renamed): RF reads go to the normalization, then as at every site.
// viru's normalization reads the card number's hex digits as text; 을지 has none of its own.
#include "core/byte_text.h"
#include "core/control_chars.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace eulji {

namespace {
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }
} // namespace

const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

// RF: the card number as hex digits of its characters, two check characters at the end.
QString viruNormalize(Normalization &n)
{
    if (!n.is(InputType::RfCard))
        return {};
    n.input = text::remove(n.input, {ctl::STX, ctl::ETX});
    n.input = HexToText(n.input);
    n.input = text::left(n.input, n.input.size() - 2);
    return TrimLeadingZeros(text::substring(n.input, 2));
}

} // namespace eulji
