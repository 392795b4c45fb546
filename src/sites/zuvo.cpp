// zuvo (not a zu site): RF reads go to the normalization, then as at every site.
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace zuvo {

namespace {
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }
} // namespace

const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

} // namespace zuvo
