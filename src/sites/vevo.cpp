// vevo: RF reads go to the normalization with their hex dump as the raw read, then as at
// every site.
// Its normalization takes 8 hex digits of the raw read from the 7th.
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace vevo {

namespace {
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard, in.read.hex}; }
} // namespace

const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

// RF: the card number is in the raw read's hex dump, 8 digits from position 7.
QString normalize(Normalization &n)
{
    return n.is(InputType::RfCard) ? text::substring(n.rawRead, 7, 8) : n.input;
}

} // namespace vevo
