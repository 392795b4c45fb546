#include "startup/error_box.h"

#include "core/runtime_error.h"
#include "startup/cls_msg.h"
#include "startup/context.h"
#include "startup/write_log.h"

#include <utility>

namespace {

void showError(Context &ctx, const QString &where, const ErrorInfo &error)
{
    // The box goes away with a click; the log keeps it, in the modes that write a file or the
    // event log (not as a second box).
    const qint16 mode = std::exchange(ctx.LogMode, qint16(ctx.LogMode & ~LogFlag::MessageBox));
    WriteLog(ctx, where + QStringLiteral(": Error Code : %1, Description : ").arg(error.code) + error.description);
    ctx.LogMode = mode;
    clsMsg(*ctx.dialogs).msdVBErrorMsgBox(where, error);
}

} // namespace

bool runShowingErrors(Context &ctx, const QString &where, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const RuntimeError &e) {
        showError(ctx, where, ErrorInfo::from(e));
    } catch (const std::exception &e) {
        showError(ctx, where, {0, QString::fromLocal8Bit(e.what())});
    }
    return false;
}
