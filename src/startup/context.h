#pragma once

#include "core/ansi_codec.h"
#include "core/clock.h"
#include "startup/message_box.h"
#include "startup/settings.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class EventLog;

// The process's shared values, passed by reference to every routine that reads them, so a
// test builds its own. Created by the start-up and alive as long as the program.
struct Context {
    Context();
    ~Context();

    Settings settings;
    // Platform-only keys of the [LOCAL] section, keyed by upper-cased name.
    QHash<QString, QString> local;

    qint16 LogMode = 0;
    qint16 TestMode = 0;
    QString LastErrorText;

    AnsiCodec codec;
    QString home;    // directory of TOLVANEX.ini and the daily log
    QString exeName; // the program's file name without extension, names the log file

    // Service objects; the program hands in the platform's own (tests their doubles). Without
    // that there is no event log.
    std::shared_ptr<Clock> clock;
    std::shared_ptr<MessageSink> dialogs;
    std::shared_ptr<EventLog> eventLog;

    // Told each error line a routine's error handler writes (startup/error_shell.h), and the
    // address of each web request that got no answer, in any logging mode: the live status
    // shows what failed.
    std::function<void(const QString &line)> onErrorLine;

    // Log targets that already failed once, so each is reported on stderr only once.
    QString lastLogFailure;
    // Lines the log file did not take since the last one it took, and when the first of
    // them came: the next line written is preceded by a line that marks the gap.
    int droppedLogLines = 0;
    QDateTime firstDroppedLogLine;

    QString iniPath() const;
    // The value of a [LOCAL] key, `defaultValue` when absent or blank.
    QString localValue(const QString &key, const QString &defaultValue = {}) const;
    // The title of this application's message boxes and of its running instance.
    static QString appTitle();
};
