// A small window that takes the keyboard focus on an X display and prints every line typed
// into it (on Enter) to standard output; "ready" on standard error once it has the focus.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("keystroke capture"));
    QObject::connect(&edit, &QLineEdit::returnPressed, [&edit] {
        std::printf("%s\n", edit.text().toUtf8().constData());
        std::fflush(stdout);
        edit.clear();
    });
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!edit.hasFocus() || QApplication::focusWindow() != edit.windowHandle()) {
            edit.activateWindow();
            return;
        }
        poll.stop();
        std::fprintf(stderr, "ready\n");
    });
    poll.start(50);
    return app.exec();
}
