/*
 * Replays a capture file one read at a time, each in its own scratch folder and Context. The
 * tool's options give the base settings; each read then overrides site, settings, clock and
 * logging mode, and its QR table, when it has one, becomes a temporary SQLite database behind
 * DSN1. Reads filtered out by the channel option are passed over silently; reads needing a web
 * service are reported and skipped.
 */
#include "capture_replay.h"

#include "decode_read.h"
#include "event_lines.h"
#include "log_echo.h"
#include "run_context.h"

#include "ops/capture_file.h"
#include "db/odbc.h"
#include "db/sql_text.h"
#include "identify/time_check.h"
#include "startup/context.h"

#include <QTemporaryDir>
#include <cstdio>

namespace {

void note(const QString &text)
{
    std::fprintf(stderr, "gatebridge-decode: %s\n", text.toUtf8().constData());
}

// The read's QR table as IDCARD_QR in a scratch SQLite database; its connection string.
QString qrTableDatabase(const QList<QPair<QString, QString>> &rows, const QString &folder)
{
    const QString file = folder + QStringLiteral("/qr.db");
    odbc::Connection db{odbc::Timeouts()};
    db.open(QStringLiteral("DRIVER=SQLite3;Database=") + file + u';');
    odbc::Statement(db).execute(QStringLiteral("CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)"));
    for (const auto &[code, pid] : rows)
        odbc::Statement(db).execute(QStringLiteral("INSERT INTO IDCARD_QR VALUES ('%1', '%2')").arg(sqlQuoted(code), sqlQuoted(pid)));
    return QStringLiteral("DRIVER=SQLite3;Database=") + file + QStringLiteral(";NoCreat=1;");
}

bool needsWeb(const CaptureRead &read)
{
    // A read needs the web service when it recorded a web status above zero or when any of its
    // setting values mentions {web}.
    bool web = read.webStatus > 0;
    for (const auto &setting : read.settings)
        web = web || setting.second.contains(QLatin1String("{web}"));
    return web;
}

void replayRead(const DecodeOptions &options, const CaptureRead &read)
{
    QTemporaryDir home;
    Context ctx;
    // The read's own stamp, when present, takes precedence over the tool's --now.
    const auto now = read.now.isEmpty() ? options.now
                                        : std::optional(QDateTime::fromString(read.now, QLatin1String(kStampFormat)));
    // A logging mode of 0 in the read counts as unset, so the tool's mode, or 0, applies instead.
    prepareContext(ctx, home.path(), read.logMode ? qint16(read.logMode) : options.logMode.value_or(0), now);
    QString error;
    loadToolSettings(ctx, options.config, SetKeys::SettingsOrLocal, error);
    // Order matters: the config file is loaded first, so the read's site and settings layered on
    // top of it win.
    ctx.settings.LIB_NAME = read.site;
    for (const auto &[key, value] : read.settings)
        applySetting(ctx, key, value, SetKeys::SettingsOrLocal);
    if (!read.qrTable.isEmpty())
        ctx.settings.DSN1 = qrTableDatabase(read.qrTable, home.path());
    // Marks where this read's events begin in the output, giving its capture line number and rule.
    EventLines(ctx.codec).line(QStringLiteral("read: %1 ").arg(read.line) + read.rule);
    decodeRead(ctx, read.channel, read.chunks, read.normalizerSpy);
    // Called per read because each read has its own scratch home and so its own log files.
    echoLogFiles(ctx);
}

} // namespace

int replayCapture(const DecodeOptions &options)
{
    QString error;
    const Capture capture = readCaptureFile(options.captureFile, error);
    if (!error.isEmpty()) {
        note(options.captureFile + QStringLiteral(": ") + error);
        return 2;
    }
    for (const CaptureRead &read : capture.reads) {
        // An empty channel option means every read is replayed; otherwise only reads of that
        // channel are.
        if (!options.channel.isEmpty() && read.channel != options.channel)
            continue;
        if (needsWeb(read))
            note(QStringLiteral("read at line %1 needs a web service; skipped").arg(read.line));
        else
            replayRead(options, read);
    }
    return 0;
}
