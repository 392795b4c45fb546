// gatebridge-decode: what a reader's bytes become at a site. Runs one read through the very
// channel handler of the service (site rules, normalization, real databases and web
// services); only the port (scripted by the chunks), the clock and the sinks of what reaches
// the gate application are replaced, and what reaches it is printed.
#include "capture_replay.h"
#include "decode_options.h"
#include "decode_read.h"
#include "log_echo.h"
#include "run_context.h"
#include "tool_info.h"

#include "identify/reference_cipher.h"
#include "platform/console_output.h"
#include "startup/context.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int usageError(const QString &error)
{
    std::fprintf(stderr, "gatebridge-decode: %s\n%s", error.toUtf8().constData(), decodeUsage().toUtf8().constData());
    return 2;
}

int makeQr(const DecodeOptions &options)
{
    const quint64 nonce = options.nonce ? options.nonce : QRandomGenerator::global()->generate64();
    std::printf("%s\n", referenceQrCode(*options.makeQr, nonce).toLatin1().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    useUtf8ConsoleOutput();
    QCoreApplication app(argc, argv);
    if (const std::optional<int> done = answerToolInfo(app.arguments().mid(1), "gatebridge-decode", decodeUsage()))
        return *done;
    QString error;
    const auto options = parseDecodeOptions(app.arguments().mid(1), error);
    if (!options)
        return usageError(error);
    if (options->makeQr)
        return makeQr(*options);
    if (!options->captureFile.isEmpty())
        return replayCapture(*options);
    QTemporaryDir logHome;
    Context ctx;
    prepareContext(ctx, logHome.path(), options->logMode.value_or(0), options->now);
    if (!loadToolSettings(ctx, options->config, SetKeys::SettingsOrLocal, error))
        return usageError(error);
    decodeRead(ctx, options->channel, options->chunks);
    echoLogFiles(ctx);
    return 0;
}
