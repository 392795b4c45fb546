/*
 * Bounds the system's open of a serial device by a time limit, and turns a probe's outcome into
 * the RuntimeError that a failed open raises, with a code and a message naming the device.
 */
#include "platform/serial_open.h"


#include <future>
#include <thread>

OpenProbe probeSerialOpen(const QString &path, std::chrono::milliseconds limit)
{
    std::packaged_task<OpenProbe()> task([path] { return openSerialDeviceOnce(path); });
    std::future<OpenProbe> result = task.get_future();
    // The thread is detached so a blocked open cannot hold the caller. The lambda keeps its own
    // copy of path, and a packaged_task's future does not wait for the task in its destructor.
    std::thread(std::move(task)).detach();
    if (result.wait_for(limit) != std::future_status::ready)
        return {OpenFailure::TimedOut, QStringLiteral("%1 s").arg(limit.count() / 1000.0)};
    return result.get();
}

RuntimeError serialOpenError(const QString &path, const OpenProbe &probe)
{
    // The system's detail is added in parentheses only when there is one.
    const QString why = probe.detail.isEmpty() ? QString() : QStringLiteral(" (") + probe.detail + u')';
    switch (probe.failure) {
    case OpenFailure::Missing:
        return {8002, QStringLiteral("Invalid port number: ") + path + QStringLiteral(" is not there") + why};
    case OpenFailure::InUse:
        return {8005, QStringLiteral("Port already open: ") + path + QStringLiteral(" is in use by ")
                          + (probe.detail.isEmpty() ? QStringLiteral("another port or program") : probe.detail)};
    case OpenFailure::NoPermission:
        return {75, QStringLiteral("Path/File access error: no permission to open ") + path + why + QStringLiteral("; ")
                        + serialPermissionAdvice()};
    case OpenFailure::Untrusted:
        return {75, QStringLiteral("Path/File access error: ") + path + QStringLiteral(" refused: ") + probe.detail};
    case OpenFailure::TimedOut:
        return {8010, QStringLiteral("The hardware is not available: ") + path + QStringLiteral(" did not open within ")
                          + probe.detail};
    // None and Other fall through to the general 8002 "cannot be opened" text below.
    case OpenFailure::None:
    case OpenFailure::Other:
        break;
    }
    return {8002, QStringLiteral("Invalid port number: ") + path + QStringLiteral(" cannot be opened") + why};
}
