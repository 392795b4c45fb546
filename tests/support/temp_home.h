#pragma once

#include "startup/context.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

class RecordingMessageSink;

// A scratch program home with a Context that logs into it, a fixed clock and recorded
// dialogs, so each test owns every shared value it touches.
class FixedClock : public Clock {
public:
    QDateTime time = QDateTime(QDate(2026, 12, 5), QTime(18, 1, 27));
    qint64 ms = 0;
    QDateTime now() const override { return time; }
    qint64 monotonicMs() const override { return ms; }
};

class TempHome {
public:
    TempHome();

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray read(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;

    Context ctx;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<RecordingMessageSink> dialogs;

private:
    QTemporaryDir m_dir;
};
