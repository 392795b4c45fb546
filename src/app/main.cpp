// The tray program: start-up on the core, then the main window with its ports, the reader
// channels and delivery.
#include "channels/barcode_channel.h"
#include "channels/delivery.h"
#include "channels/mobile_channel.h"
#include "channels/rf_channel.h"
#include "operations.h"
#include "identify/get_nomalize_string.h"
#include "ops/ops_commands.h"
#include "platform/console_output.h"
#include "platform/single_instance.h"
#include "platform/system_event_log.h"
#include "startup/context.h"
#include "startup/startup.h"
#include "startup/write_log.h"
#include "window/frm_main.h"
#include "window/widget_message_sink.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    if (argc > 1 && argv[1][0] == '-' && argv[1][1] == '-')
        useParentConsoleOutput();
    if (const std::optional<int> done = runOpsCommand(argc, argv))
        return *done;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Context ctx;
    ctx.home = programHome();
    ctx.exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    ctx.dialogs = makeMessageSink();
    ctx.eventLog = makeSystemEventLog();

    const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    SingleInstance instance(ctx.home);
    switch (instance.claim()) {
    case SingleInstance::Claim::Running:
        logEarly(ctx, commandLine, QStringLiteral("Main: start refused, the program already runs [") + instance.lockPath() + u']');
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
    const auto copyData = makeCopyDataSink(ctx.localValue(QStringLiteral("COPYDATA_SOCKET_DIR")));
    Delivery delivery(ctx, Keyboard{*keystrokes, systemKeyLayout()}, *copyData);

    frmMain window(ctx);
    delivery.showResult = [&window](ResultBox box, const QString &text) { window.setResult(box, text); };
    delivery.windowHandle = window.winId();
    delivery.beep = [] { QApplication::beep(); };
    window.typeText = [&delivery](const QString &text) { delivery.TypeText(text); };
    instance.onActivate = [&window] { window.mnuSHOW_Click(); };
    window.onLabel2Click = [&ctx] { normalizationTestCall(ctx); };
    const Operations operations(ctx, window, delivery, instance);

    BarcodeChannel barcode(ctx, window.comReadBarcode, delivery);
    QObject::connect(&window.comReadBarcode, &SerialPort::commEvent,
                     [&barcode](int event) { barcode.comReadBarcode_OnComm(event); });
    MobileChannel mobile(ctx, window.comReadMobile, delivery);
    QObject::connect(&window.comReadMobile, &SerialPort::commEvent,
                     [&mobile](int event) { mobile.comReadMobile_OnComm(event); });
    RfChannel rf(ctx, window.comReadRF, delivery, window.comReadMobile);
    QObject::connect(&window.comReadRF, &SerialPort::commEvent, [&rf](int event) { rf.comReadRF_OnComm(event); });
    QObject::connect(&window, &frmMain::unloaded, &app, &QCoreApplication::quit);
    window.Form_Load();
    return app.exec();
}
