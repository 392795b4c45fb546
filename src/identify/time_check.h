#pragma once

#include <QDateTime>
#include <QString>

struct Context;

// A moment as the stamps are written: "yyyymmddhhnnss". Stamps of this fixed width compare as
// texts in the order of time.
inline constexpr const char *kStampFormat = "yyyyMMddHHmmss";

// `moment` as a stamp.
QString stampOf(const QDateTime &moment);

// Which side of now a stamp may lie on.
enum class StampWindow {
    BothSides, // at most the seconds before or after now
    PastOnly,  // at most the seconds before now; a stamp in the future passes
};

// Whether `stamp` lies in the window of `seconds` around `now`, compared as texts (a stamp
// with letters compares by its characters). Every stamp window of the QR checks is this one.
bool stampInWindow(const QString &stamp, const QDateTime &now, qint64 seconds, StampWindow window);

// Where the stamp sits in the text a QR time check is given.
enum class StampPlace {
    Whole,          // the text is the stamp
    BeforeLastFive, // the whole QR text, whose stamp ends five characters before its end
};

// The verdict of a QR time check. A stamp outside the window gives the message
// "Mobile Time Exceed"; a check ended by an error gives no message.
struct TimeCheck {
    bool ok = false;
    QString message;
};

// The text every failed time check answers with.
inline constexpr const char *kTimeExceeded = "Mobile Time Exceed";

// Whether a QR code's 14-digit local stamp lies in the window of `interval` seconds around
// the PC's clock (ctx.clock), on the side `window` allows; an interval of 0 or less reads the
// stamp as an expiry moment, valid until then. An error (too short a QR, an interval that is
// not a plain number) logs its line.
TimeCheck MobTimeCheck(Context &ctx, const QString &text, const QString &interval, StampWindow window,
                       StampPlace place = StampPlace::Whole);

// The seconds of an interval text for date arithmetic: a plain number, rounded; throws
// RuntimeError::typeMismatch() for anything else ("30s").
qint64 intervalSeconds(const QString &interval);
