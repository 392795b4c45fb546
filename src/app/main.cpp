// The tray program: start-up on the core, then the main window.
#include "startup/context.h"
#include "startup/single_instance.h"
#include "startup/startup.h"
#include "window/widget_message_sink.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Context ctx;
    ctx.home = programHome();
    ctx.exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    ctx.dialogs = makeMessageSink();

    SingleInstance instance(ctx.home);
    if (!instance.claim()) {
        ctx.dialogs->show({QStringLiteral("이 프로그램은 두번 실행될 수 없슴니다."), Context::appTitle(),
                           MsgStyle::OkOnly});
        return 0;
    }
    loadStartup(ctx, QCoreApplication::arguments().mid(1).join(u' '));

    QLabel window(Context::appTitle());
    window.setWindowTitle(Context::appTitle());
    instance.onActivate = [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    };
    window.show();
    return app.exec();
}
