#pragma once

#include "sites/site_read.h"

// The steps every site takes unless its file says otherwise, and the pieces site files build
// their own rules from.
namespace generic {

// Barcode: the read without CR, LF, STX, ETX, NUL and outer blanks; with the barcode cut of
// the settings on (BARCODE_CUT_YN "Y", start and length above 0) the cut is the result and no
// site rule runs. Otherwise the cleaned text goes to the site normalization as `type`
// (None: the cleaned text is the result).
void describeBarcode(const SiteRead &r);
Decoded cleanedBarcode(const DecodeInput &in, InputType type);
Verdict identifyBarcode(const SiteRead &r, const Decoded &d);

// Mobile: the read goes to the site normalization as the type its decode found (None: the
// read is the result), with the lines "Before Mobile Ascbuff/Hexbuff" and "After Mobile buff".
void describeMobile(const SiteRead &r);
Verdict identifyMobile(const SiteRead &r, const Decoded &d);
// The read without STX, ETX, CR and LF.
QString withoutFraming(const QString &text);
// The first `count` characters, Latin letters upper-cased (characters from bytes 128 up have
// no upper case and stay as they are).
QString upperHead(const QString &text, qsizetype count);

// RF: the read goes to the site normalization as the type its decode found (None: no
// normalization), then, with serial forwarding on (PORT_FORWARD_YN "Y"), to the mobile
// reader's port instead of the gate application; otherwise framing bytes are dropped.
void describeRf(const SiteRead &r);
Verdict identifyRf(const SiteRead &r, const Decoded &d);

// The framed read's text as it is, for the rules that work on the whole read.
Decoded wholeRead(const DecodeInput &in);
// The normalization of the decoded read as its type; the text itself for None.
QString normalized(const SiteRead &r, const Decoded &d);

} // namespace generic
