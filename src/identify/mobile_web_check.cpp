#include "identify/mobile_web_check.h"

#include "core/control_chars.h"
#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"

namespace {

// What a refused read delivers: its fields 1, 2 and 3 when it has more than three lines,
// else 1 and 2.
QString fieldsOfRefusedRead(const QString &buffer)
{
    const QStringList lines = buffer.split(ctl::LF);
    if (lines.size() < 3)
        throw RuntimeError::subscriptOutOfRange();
    return lines[1] + lines[2] + (lines.size() > 3 ? lines[3] : QString());
}

} // namespace

QString mobileWebCheck(Context &ctx, QString buffer, const MobileWebSite &site)
{
    // line feeds stay: they separate the card's fields
    buffer = text::remove(buffer, {ctl::STX, ctl::ETX, ctl::NUL, QStringLiteral(" ")});
    if (site.traceBeforeCheck)
        trace(ctx, QStringLiteral("after buff=[") + buffer + u']');
    const QString baseUrl = text::remove(ctx.settings.URL1, QStringLiteral(" "));
    const QString where = QStringLiteral("comReadMobile_OnComm: ") + QString::fromUtf8(site.name);
    clsHAKSA_BT web(ctx);
    if ((web.*site.check)(baseUrl, buffer, site.clientAddress(ctx))) {
        WriteLog(ctx, where + QStringLiteral(" 웹인증 성공 [") + web.Hak_ALT_PID + u']');
        return web.Hak_ALT_PID;
    }
    WriteLog(ctx, where + QStringLiteral(" 웹인증 실패 [") + buffer + u']');
    return fieldsOfRefusedRead(buffer);
}
