// vevo: RF reads go to the normalization with their hex dump as the raw read, then as at
// every site.
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace vevo {

namespace {
Decoded rfDecode(const DecodeInput &in) { return {in.read.text, InputType::RfCard, in.read.hex}; }
} // namespace

const ReaderRule rf{generic::describeRf, rfDecode, generic::identifyRf};

} // namespace vevo
