// 을지 and viru (을지 renamed): RF reads go to the normalization, then as at every site.
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace eulji {

namespace {
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard}; }
} // namespace

const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

} // namespace eulji
