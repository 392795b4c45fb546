/*
 * Wraps each positional decoder in a site rule that adds that site's log lines around it. The
 * decoders do all the cutting; these rules only choose which lines appear and under what
 * condition.
 */
#include "channels/rf_frame_rules.h"

#include "channels/rf_frames.h"
#include "startup/write_log.h"

namespace {

// The rules that log their buffer in every logging mode: tag + " before buff=[...]" on the
// read, tag + " after buff=[...]" on the ID.
QString loggedDecode(const RfRead &r, const QString &tag, RfDecoder decode)
{
    WriteLog(r.ctx, tag + QStringLiteral(" before buff=[") + r.frame.text + u']');
    // The decoder runs between the two lines, so if it throws, only the before line is written.
    const QString id = decode(r.frame, r.ctx.codec);
    WriteLog(r.ctx, tag + QStringLiteral(" after buff=[") + id + u']');
    return id;
}

} // namespace

QString zuRule(const RfRead &r) { return loggedDecode(r, QStringLiteral("zu"), decodeZu); }
QString rule03(const RfRead &r) { return loggedDecode(r, QStringLiteral("03"), decode03); }
QString miniRule(const RfRead &r) { return loggedDecode(r, QStringLiteral("미니"), decodeMini); }
QString rule0D(const RfRead &r) { return loggedDecode(r, QStringLiteral("0D"), decode0D); }
QString seongnamRule(const RfRead &r) { return loggedDecode(r, QStringLiteral("성남"), decodeSeongnam); }

QString jeonjuRule(const RfRead &r)
{
    const QString id = decodeJeonju(r.frame, r.ctx.codec);
    // The decoder already returns empty for a read without STX. The three trace lines are written
    // only for reads it actually cuts.
    if (r.frame.text.startsWith(rfchar::kStx)) {
        trace(r.ctx, QStringLiteral("전주 before Ascbuff=[") + r.frame.text + u']');
        trace(r.ctx, QStringLiteral("전주 before Hexbuff=[") + r.frame.hex + u']');
        trace(r.ctx, QStringLiteral("전주 after buff=[") + id + u']');
    }
    return id;
}

QString seoulRule(const RfRead &r)
{
    traceBefore(r, r.frame.text);
    const QString id = decodeSeoul(r.frame, r.ctx.codec);
    traceAfter(r, id);
    return id;
}

QString kdRule(const RfRead &r)
{
    traceBefore(r, r.frame.text);
    // kdRule writes both the plain before line and the site-tagged one, but only the site-tagged
    // after line.
    traceSiteBuffer(r, "Before", r.frame.text);
    const QString id = decodeKd(r.frame, r.ctx.codec);
    traceSiteBuffer(r, "After", id);
    return id;
}
