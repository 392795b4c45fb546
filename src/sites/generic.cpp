// The sites without a rule of their own for a reader, and the steps the other site files
// share.
#include "core/control_chars.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "identify/normalization.h"
#include "sites/generic.h"
#include "sites/site_lines.h"
#include "sites/site_rules.h"
#include "startup/context.h"

namespace generic {

namespace {

bool barcodeCutOn(const Settings &s)
{
    return s.BARCODE_CUT_YN == QLatin1String("Y") && text::number(s.BARCODE_CUT_START) > 0 &&
           text::number(s.BARCODE_CUT_LENGTH) > 0;
}

// Takes BARCODE_CUT_LENGTH characters starting at BARCODE_CUT_START, counted from 1. For example,
// start 3 and length 4 on "AB123456" give "1234".
QString barcodeCut(const Settings &s, const QString &text)
{
    return text::substring(text, text::toInt32(text::number(s.BARCODE_CUT_START)),
                           text::toInt32(text::number(s.BARCODE_CUT_LENGTH)));
}

// Type None, so the cleaned barcode is the result and no site normalization runs.
Decoded plainBarcode(const DecodeInput &in) { return cleanedBarcode(in, InputType::None); }

} // namespace

void describeBarcode(const SiteRead &r)
{
    traceValue(r.ctx, "before Ascbuff=[", r.frame.text);
    traceValue(r.ctx, "before Hexbuff=[", r.frame.hex);
}

Decoded cleanedBarcode(const DecodeInput &in, InputType type)
{
    const QString text = text::trim(text::remove(in.read.text, {ctl::CR, ctl::LF, ctl::STX, ctl::ETX, ctl::NUL}));
    // With the cut on, only the cut text is returned and the requested `type` is not used.
    if (barcodeCutOn(in.settings))
        return {barcodeCut(in.settings, text)};
    return {text, type};
}

Verdict identifyBarcode(const SiteRead &r, const Decoded &d)
{
    // The cut text from the decode is the ID as it is, with no normalization and no "after buff"
    // line.
    if (barcodeCutOn(r.ctx.settings))
        return Verdict::id(d.text);
    const QString result = normalized(r, d);
    traceValue(r.ctx, "after buff=[", result);
    return Verdict::id(result);
}

void describeMobile(const SiteRead &r)
{
    traceValue(r.ctx, "Before Mobile Ascbuff=[", r.frame.text);
    traceValue(r.ctx, "Before Mobile Hexbuff=[", r.frame.hex);
}

Verdict identifyMobile(const SiteRead &r, const Decoded &d)
{
    const QString result = normalized(r, d);
    traceValue(r.ctx, "After Mobile buff=[", result);
    return Verdict::id(result);
}

QString withoutFraming(const QString &text)
{
    return text::remove(text, {ctl::STX, ctl::ETX, ctl::CR, ctl::LF});
}

QString upperHead(const QString &text, qsizetype count)
{
    return text.left(count).toUpper();
}

void describeRf(const SiteRead &r)
{
    traceValue(r.ctx, "Before RF buff=[", r.frame.text);
}

Verdict identifyRf(const SiteRead &r, const Decoded &d)
{
    // The normalization sees the read with its framing bytes still in place; they are stripped
    // only afterwards.
    QString b = normalized(r, d);
    // When forwarding, the normalized text goes out through the steps and no ID is returned. Both
    // the stripping and the trace line are skipped.
    if (r.ctx.settings.PORT_FORWARD_YN == QLatin1String("Y")) {
        r.steps.forward(b);
        return Verdict::nothing();
    }
    b = text::remove(b, {ctl::SOH, ctl::STX, ctl::ETX, ctl::NUL, ctl::CR, ctl::LF});
    traceValue(r.ctx, "After RF buff=[", b);
    return Verdict::id(b);
}

Decoded wholeRead(const DecodeInput &in)
{
    return {in.read.text};
}

QString normalized(const SiteRead &r, const Decoded &d)
{
    // A None type skips the site normalization and returns the decoded text unchanged.
    return d.inputType == InputType::None ? d.text : r.normalize(d);
}

QString normalize(Normalization &n)
{
    // The fallback normalization row returns the input unchanged.
    return n.input;
}

// The default rules: barcodes are cleaned and cut, while mobile and RF reads are decoded whole.
const ReaderRule barcode{describeBarcode, plainBarcode, identifyBarcode};
const ReaderRule mobile{describeMobile, wholeRead, identifyMobile};
const ReaderRule rf{describeRf, wholeRead, identifyRf};

} // namespace generic
