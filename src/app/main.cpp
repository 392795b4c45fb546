// The tray program: start-up on the core, then the readers with their channels, delivery and
// the main window that shows them.
#include "channels/copy_data_queue.h"
#include "channels/delivery.h"
#include "command_line.h"
#include "operations.h"
#include "readers.h"
#include "sites/site_normalization.h"
#include "ops/ops_commands.h"
#include "platform/console_output.h"
#include "platform/program_home.h"
#include "platform/single_instance.h"
#include "platform/system_event_log.h"
#include "startup/context.h"
#include "startup/startup.h"
#include "startup/write_log.h"
#include "window/frm_main.h"
#include "window/widget_message_sink.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    if (argc > 1 && argv[1][0] == '-') // --help, --status and the like answer on the console
        useParentConsoleOutput();
    if (const std::optional<int> done = answerInfoRequest(argc, argv))
        return *done;
    if (const std::optional<int> done = runOpsCommand(argc, argv))
        return *done;
    if (const std::optional<int> done = rejectUnknownOption(givenArguments(argc, argv)))
        return *done;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Context ctx;
    ctx.home = programHome();
    QDir().mkpath(ctx.home); // the user's configuration folder on a first start
    ctx.exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    ctx.dialogs = makeMessageSink();
    ctx.eventLog = makeSystemEventLog();

    const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    SingleInstance instance(ctx.home);
    switch (instance.claim()) {
    case SingleInstance::Claim::Running:
        // The running instance owns the log and the settings: a refused start touches neither
        // and leaves its trace in the system log only.
        if (ctx.eventLog->open(ctx.exeName, QString()))
            ctx.eventLog->information(QStringLiteral("Main: start refused, the program already runs [") + instance.lockPath() + u']');
        ctx.dialogs->show({QStringLiteral("이 프로그램은 두번 실행될 수 없슴니다."), Context::appTitle(),
                           MsgStyle::OkOnly});
        return 0;
    case SingleInstance::Claim::Unsure:
        logEarly(ctx, commandLine, QStringLiteral("Main: no single-instance lock [") + instance.failure() + u']');
        break;
    case SingleInstance::Claim::Only:
        break;
    }
    loadStartup(ctx, commandLine);

    const auto log = [&ctx](const QString &line) { WriteLog(ctx, line); };
    const auto keystrokes = makeKeystrokeSink(ctx.localValue(QStringLiteral("KEYSTROKE_BACKEND")), log);
    // Records go out on a thread of their own: a hung gate application holds no reader.
    CopyDataQueue copyData(makeCopyDataSink(ctx.localValue(QStringLiteral("COPYDATA_SOCKET_DIR"))));
    Delivery delivery(ctx, Keyboard{*keystrokes, systemKeyLayout()}, copyData);

    Readers readers(ctx);
    frmMain window(ctx, readers);
    delivery.showResult = [&window](ResultBox box, const QString &text) { window.setResult(box, text); };
    delivery.windowHandle = window.winId();
    delivery.beep = [] { QApplication::beep(); };
    window.typeText = [&delivery](const QString &text) { delivery.typeText(text); };
    instance.onActivate = [&window] { window.mnuSHOW_Click(); };
    window.onLabel2Click = [&ctx] { normalizationTestCall(ctx); };
    const Operations operations(ctx, readers, window, delivery, instance);
    readers.startChannels(delivery);
    QObject::connect(&window, &frmMain::unloaded, &app, &QCoreApplication::quit);
    window.Form_Load();
    return app.exec();
}
