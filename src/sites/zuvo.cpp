// zuvo (not a zu site): RF reads go to the normalization, then as at every site.
// Its normalization takes an RF read up to ETX from the 3rd character.
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace zuvo {

namespace {
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }
} // namespace

const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

QString normalize(Normalization &n)
{
    if (n.is(InputType::RfCard)) {
        n.input = textBeforeEtx(n.input);
        n.input = text::substring(n.input, 3);
    }
    return n.input;
}

} // namespace zuvo
