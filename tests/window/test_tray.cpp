// The tray on a real X server with a notification area (trayer): minimizing hides the
// window behind the icon, a right button press opens the menu, a left click does nothing.
#include "temp_home.h"
#include "window/frm_main.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>

namespace {

void click(const QPoint &at, const char *button, const char *action)
{
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), action, button});
}

} // namespace

class TestTray : public QObject {
    Q_OBJECT
    QProcess m_trayer;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("GATEBRIDGE_TEST_DISPLAY is not set: no X server for a notification area (scripts/test starts Xvfb)");
        m_trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100",
                                  "--heighttype", "pixel", "--height", "32"});
        QVERIFY(m_trayer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 5000);
    }
    void cleanupTestCase()
    {
        m_trayer.terminate();
        m_trayer.waitForFinished();
    }

    void minimizeHidesAndTheRightButtonOpensTheMenu()
    {
        TempHome home;
        home.ctx.settings.COM_PORT = home.ctx.settings.COM_PORT_MO = home.ctx.settings.COM_PORT_BA =
            QStringLiteral("0");
        frmMain w(home.ctx);
        w.Form_Load();
        QVERIFY(w.hasTray());
        QTRY_VERIFY(w.isHidden());
        QVERIFY(w.trayIcon->isVisible());
        QTRY_VERIFY(w.trayIcon->geometry().isValid());
        const QPoint icon = w.trayIcon->geometry().center();

        click(icon, "1", "click");
        QTest::qWait(300);
        QVERIFY(!w.mnuHMENU->isVisible());
        QVERIFY(w.isHidden());

        click(icon, "3", "mousedown");
        QTRY_VERIFY(w.mnuHMENU->isVisible());
        click(icon, "3", "mouseup");
        w.mnuSHOW->trigger();
        w.mnuHMENU->hide();
        QTRY_VERIFY(w.isVisible() && !w.isMinimized());
        QVERIFY(!w.trayIcon->isVisible());
    }
};

int main(int argc, char *argv[])
{
    const QByteArray display = qgetenv("GATEBRIDGE_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tray.moc"
