// duze: its barcodes go to its normalization as card reads.
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace duze {

namespace {
Decoded barcodeDecode(const DecodeInput &in) { return generic::cleanedBarcode(in, InputType::Card); }
} // namespace

const ReaderRule barcode{generic::describeBarcode, barcodeDecode, generic::identifyBarcode};

} // namespace duze
