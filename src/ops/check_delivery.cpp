/*
 * Adds the self-check rows for how read IDs reach the receiving application and for the places the
 * service writes to: the log folder, the capture folder and the metrics file. Each function
 * registers one row with CheckTable::add. The row's lambda captures ctx by reference, which holds
 * because add runs the lambda at once, before it returns. The delivery row checks either copy-data
 * or keystrokes, chosen by S_LOCKER_YN. These rows only end OK, FAIL or SKIP; none of them warns.
 */
#include "ops/check_delivery.h"

#include "ops/capture_writer.h"
#include "ops/check_table.h"
#include "platform/delivery_probe.h"
#include "platform/private_dir.h"
#include "startup/context.h"
#include "startup/write_log.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only the xtest backend is probed. A missing key defaults to xtest. Any other backend is SKIP
// with its name, e.g. KEYSTROKE_BACKEND=stdout gives "KEYSTROKE_BACKEND is stdout".
CheckResult keystrokes(const Context &ctx)
{
    const QString backend = ctx.localValue(QStringLiteral("KEYSTROKE_BACKEND"), QStringLiteral("xtest"));
    // The comparison is case-sensitive, so "XTest" is skipped rather than probed.
    if (backend != u"xtest")
        return CheckResult::skip(QStringLiteral("KEYSTROKE_BACKEND is ") + backend);
    // An empty problem means the keystroke target is usable, and its name becomes the OK reason.
    const QString problem = keystrokeTargetProblem();
    return problem.isEmpty() ? CheckResult::ok(keystrokeTargetName())
                             : CheckResult::fail(problem + QStringLiteral(": keystrokes would be dropped"));
}

CheckResult copyData(const Context &ctx)
{
    // The copy-data receiver is found by this window title, so an empty title fails before
    // anything is probed.
    const QString title = ctx.settings.S_LOCKER_NAME;
    if (title.isEmpty())
        return CheckResult::fail(QStringLiteral("S_LOCKER_NAME is empty: no window to send to"));
    const QString problem = copyDataTargetProblem(ctx.localValue(QStringLiteral("COPYDATA_SOCKET_DIR")), title);
    return problem.isEmpty() ? CheckResult::ok(QStringLiteral("receiver [") + title + QStringLiteral("] present and ours"))
                             : CheckResult::fail(problem);
}

} // namespace

void checkDelivery(CheckTable &table, const Context &ctx)
{
    // Only an exact "Y" selects copy-data; "y", "N" or an empty value check keystrokes. The two
    // rows carry different names, so a lookup with CheckTable::row must use the matching one.
    if (ctx.settings.S_LOCKER_YN == u"Y")
        table.add(QStringLiteral("copy-data delivery"), [&] { return copyData(ctx); });
    else
        table.add(QStringLiteral("keystroke delivery"), [&] { return keystrokes(ctx); });
}

void checkLogFolder(CheckTable &table, const Context &ctx)
{
    table.add(QStringLiteral("log folder"), [&] {
        const QFileInfo folder(ctx.home);
        const QFileInfo today(logFilePath(ctx));
        // The folder is tested first, so a missing home folder is reported as that and not as an
        // unwritable log.
        if (!folder.isDir())
            return CheckResult::fail(ctx.home + QStringLiteral(" is no folder"));
        if (today.exists() && !today.isFile())
            return CheckResult::fail(QStringLiteral("the log %1 is no file: nothing would be logged").arg(today.filePath()));
        // An existing log must itself be writable. A missing one only needs a writable folder to
        // be created in, e.g. a read-only log in a writable folder still fails.
        if (today.exists() ? !today.isWritable() : !folder.isWritable())
            return CheckResult::fail(QStringLiteral("the log %1 cannot be written").arg(today.filePath()));
        return CheckResult::ok(QStringLiteral("the log %1 can be written").arg(today.filePath()));
    });
}

void checkCaptureFolder(CheckTable &table, const Context &ctx)
{
    table.add(QStringLiteral("capture folder"), [&] {
        // An empty capture folder means capture is off, which gives SKIP rather than FAIL.
        const QString dir = captureDir(ctx);
        if (dir.isEmpty())
            return CheckResult::skip(QStringLiteral("CAPTURE_DIR not set"));
        // The service makes the folder at its first read; the nearest folder that is there
        // must take it.
        QFileInfo existing(dir);
        // Climbs to the parent path until something exists or the root is reached, e.g. for
        // /var/cap/a/b with only /var present, existing ends as /var.
        while (!existing.exists() && !existing.isRoot())
            existing = QFileInfo(existing.absolutePath());
        if (!existing.isDir() || !existing.isWritable())
            return CheckResult::fail(dir + QStringLiteral(" cannot be written: reads would not be recorded"));
        // The check that other users cannot write is only made when the capture folder itself
        // exists; a folder still to be made is judged only by its nearest existing ancestor.
        if (existing.filePath() == dir && !dirSafeForEntry(dir))
            return CheckResult::fail(dir + QStringLiteral(" can be written by other users: reads would not be recorded"));
        // "can be made" means only an ancestor exists and is writable.
        return CheckResult::ok(dir + (existing.filePath() == dir ? QStringLiteral(" can be written")
                                                                 : QStringLiteral(" can be made")));
    });
}

void checkMetricsFile(CheckTable &table, const Context &ctx)
{
    table.add(QStringLiteral("metrics file"), [&] {
        const QString name = ctx.localValue(QStringLiteral("METRICS_FILE"));
        if (name.isEmpty())
            return CheckResult::skip(QStringLiteral("METRICS_FILE not set"));
        // A relative METRICS_FILE is taken under ctx.home; an absolute one is used unchanged.
        const QFileInfo file(QDir(ctx.home).absoluteFilePath(name));
        // Replaced whole at each change: a new file beside it, renamed over it.
        if (file.isDir() || !QFileInfo(file.absolutePath()).isDir() || !QFileInfo(file.absolutePath()).isWritable())
            return CheckResult::fail(file.filePath() + QStringLiteral(" cannot be written: no metrics for the collector"));
        return CheckResult::ok(file.filePath() + QStringLiteral(" can be written"));
    });
}
