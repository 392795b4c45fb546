// The text core: cuts, searches and numbers on any text, with their stated results.
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

#include <cmath>

namespace {

// A call that may throw only the run-time errors its contract names.
template <typename Call> bool throwsRuntimeError(Call call, int code)
{
    // Runs call and reports whether it threw; a RuntimeError with another code aborts the run, and
    // other exceptions are not caught here.
    try {
        call();
        return false;
    } catch (const RuntimeError &e) {
        fuzzRequire(e.code() == code, "only the documented run-time error");
        return true;
    }
}

void cuts(const QString &s, int pos, int len)
{
    // Error 5 must come exactly when pos is below 1 or len is negative; otherwise substring
    // matches QString::mid with pos counted from 1, e.g. pos 2 and len 3 on "abcdef" give "bcd".
    const bool bad = throwsRuntimeError([&] { text::substring(s, pos, len); }, 5);
    fuzzRequire(bad == (pos < 1 || len < 0), "substring refuses exactly a bad position or length");
    if (!bad)
        fuzzRequire(text::substring(s, pos, len) == s.mid(pos - 1, len), "substring cuts as documented");
    // left and right are checked only for a non-negative len, against QString::left and right.
    if (len >= 0) {
        fuzzRequire(text::left(s, len) == s.left(len) && text::right(s, len) == s.right(len), "left and right");
    }
}

// An empty search text is left out: where it "occurs" is a convention, not a search.
void searches(const QString &s, const QString &what)
{
    if (what.isEmpty())
        return;
    // Positions count from 1 with 0 for absence, so both results must be 0 together.
    const qsizetype first = text::find(s, what), last = text::findLast(s, what);
    fuzzRequire((first == 0) == (last == 0), "find and findLast agree on absence");
    if (first > 0) {
        fuzzRequire(first <= last, "the first occurrence comes no later than the last");
        fuzzRequire(s.mid(first - 1, what.size()) == what && s.mid(last - 1, what.size()) == what,
                    "find positions count from 1");
    }
}

void trims(const QString &s)
{
    const QString t = text::trim(s);
    fuzzRequire(!t.startsWith(u' ') && !t.endsWith(u' ') && s.contains(t), "trim cuts spaces at the ends only");
}

void numbers(const QString &s)
{
    const double v = text::number(s);
    fuzzRequire(std::isfinite(v), "number is finite");
    // Error 6 marks a value outside the Int16 range; number16 with fallback 7 must then give 7,
    // and the converted value otherwise. The toInt32 call checks only that its overflow is error
    // 6.
    const bool overflow16 = throwsRuntimeError([&] { text::toInt16(v); }, 6);
    fuzzRequire(text::number16(s, 7) == (overflow16 ? 7 : text::toInt16(v)), "number16 falls back on overflow");
    throwsRuntimeError([&] { text::toInt32(v); }, 6);
}

} // namespace

GB_FUZZ_TARGET(text_ops)
{
    FuzzInput in(data, size);
    // Subtracting 8 from a byte gives -8 to 247, so zero and negative positions and lengths occur
    // often.
    const int pos = int(in.byte()) - 8, len = int(in.byte()) - 8;
    const QString what = in.utf16(4);
    const QString s = in.restUtf16();
    cuts(s, pos, len);
    searches(s, what);
    trims(s);
    numbers(s);
    // The raw input read as Latin-1 reaches number texts that the UTF-16 pairing would rarely
    // form.
    numbers(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
}
