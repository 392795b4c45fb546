#pragma once

#include "core/runtime_error.h"

#include <QString>
#include <chrono>

// Why a serial device did not open, as far as the system says.
enum class OpenFailure { None, Missing, InUse, NoPermission, Untrusted, TimedOut, Other };

struct OpenProbe {
    OpenFailure failure = OpenFailure::None;
    QString detail; // the system's own words, or who holds the device
};

// How long an open may take before the port counts as not opening; a driver that blocks in
// its open must not hold the tray.
constexpr std::chrono::milliseconds kSerialOpenLimit{5000};

// Opens and closes `path` the way the port opens it, on a worker thread, and waits at most
// `limit` for it. An open still blocked then is left to end on its own (it closes what it
// opened) and reported as TimedOut.
OpenProbe probeSerialOpen(const QString &path, std::chrono::milliseconds limit = kSerialOpenLimit);

// The error a failed open raises: the serial control's code and text, then what happened
// to the device ("8005 Port already open: /dev/gatebridge/com1 is in use by ...").
RuntimeError serialOpenError(const QString &path, const OpenProbe &probe);

// The system's part of a probe: opens and closes `path` once, blocking (platform file).
OpenProbe openSerialDeviceOnce(const QString &path);
// What a device that this user may not open needs, in this system's words (platform file).
QString serialPermissionAdvice();
// Empty when the device `path` of port folder `deviceDir` may be trusted: its entry owned by
// the superuser or this user, in a folder that other users cannot write (Linux; Windows
// ports are no files). Else why not.
QString serialDeviceTrustProblem(const QString &path, const QString &deviceDir);
// Empty, or a note that port `n` has no link in `deviceDir` and falls back to another device.
QString serialDeviceFallbackNote(int n, const QString &deviceDir);
