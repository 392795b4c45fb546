// duze: its barcodes go to its normalization as card reads.
// Its normalization drops a barcode's last character, a check character.
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_rules.h"

namespace duze {

namespace {
Decoded barcodeDecode(const DecodeInput &in) { return generic::cleanedBarcode(in, InputType::Card); }
} // namespace

const ReaderRule barcode{generic::describeBarcode, barcodeDecode, generic::identifyBarcode};

// A barcode's last character is a check character.
QString normalize(Normalization &n)
{
    return n.is(InputType::Card) ? text::left(n.input, n.input.size() - 1) : n.input;
}

} // namespace duze
