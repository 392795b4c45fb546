// The tray on a real X server with a notification area (trayer): minimizing hides the
// window behind the icon, a right button press opens the menu, a left click does nothing.
#include "app/readers.h"
#include "temp_home.h"
#include "window/frm_main.h"
#include "x_test_display.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>

namespace {

// Moves the pointer with xdotool, then performs `action` ("click", "mousedown" or "mouseup") with
// X button `button` ("1" left, "3" right); the call blocks until xdotool exits.
void click(const QPoint &at, const char *button, const char *action)
{
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), action, button});
}

} // namespace

class TestTray : public QObject {
    Q_OBJECT
    QProcess m_trayer;

private slots:
    // The whole class is skipped when it is not on xcb, and trayer must run before any icon can be
    // embedded.
    void initTestCase()
    {
        if (!onTestDisplay())
            QSKIP("GATEBRIDGE_TEST_DISPLAY is not set: no X server for a notification area (scripts/test starts Xvfb)");
        QVERIFY(startTrayer(m_trayer));
    }
    void cleanupTestCase()
    {
        stop(m_trayer);
    }

    void minimizeHidesAndTheRightButtonOpensTheMenu()
    {
        TempHome home;
        // "0" for all three ports loads the window with every port unused, so no reader is opened.
        home.ctx.settings.COM_PORT = home.ctx.settings.COM_PORT_MO = home.ctx.settings.COM_PORT_BA =
            QStringLiteral("0");
        Readers readers(home.ctx);
        frmMain w(home.ctx, readers);
        QList<QSystemTrayIcon::ActivationReason> activations;
        // Activations are recorded so the test knows the left click reached the icon before it
        // checks that nothing happened.
        connect(w.trayIcon, &QSystemTrayIcon::activated, this,
                [&](QSystemTrayIcon::ActivationReason reason) { activations << reason; });
        w.Form_Load();
        QVERIFY(w.hasTray());
        QTRY_VERIFY_WITH_TIMEOUT(w.isHidden(), kStateWaitMs);
        QVERIFY(w.trayIcon->isVisible());
        // The icon's geometry is only meaningful once it is embedded in the tray area; a click
        // made before that would miss the icon.
        QTRY_VERIFY_WITH_TIMEOUT(iconInTray(*w.trayIcon), kStateWaitMs);
        const QPoint icon = w.trayIcon->geometry().center();

        // The left click has been handled once its activation came; it did nothing.
        click(icon, "1", "click");
        QTRY_VERIFY_WITH_TIMEOUT(activations.contains(QSystemTrayIcon::Trigger), kStateWaitMs);
        QVERIFY(!w.mnuHMENU->isVisible());
        QVERIFY(w.isHidden());

        // The menu must open on the press itself, and this is checked before the button is
        // released.
        click(icon, "3", "mousedown");
        QTRY_VERIFY_WITH_TIMEOUT(w.mnuHMENU->isVisible(), kStateWaitMs);
        click(icon, "3", "mouseup");
        // The show action is triggered directly rather than clicked, and the menu is then closed.
        w.mnuSHOW->trigger();
        w.mnuHMENU->hide();
        QTRY_VERIFY_WITH_TIMEOUT(w.isVisible() && !w.isMinimized(), kStateWaitMs);
        // The tray icon is hidden while the window is shown.
        QVERIFY(!w.trayIcon->isVisible());
    }
};

int main(int argc, char *argv[])
{
    // The display and platform must be set before QApplication is constructed, because the
    // platform is chosen at construction.
    useTestDisplay();
    QApplication app(argc, argv);
    TestTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tray.moc"
