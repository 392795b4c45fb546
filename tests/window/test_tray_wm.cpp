// The tray at start under a real window manager (openbox) with a notification area (trayer):
// every start ends hidden in the tray with its icon, whatever states the window manager
// reports around hiding, and the window can be shown and sent back again.
#include "app/readers.h"
#include "temp_home.h"
#include "window/frm_main.h"
#include "x_test_display.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {

// Lets the window manager catch up: it handles a client's requests in order, so once a window
// mapped after everything else is exposed, what the manager did about the earlier windows
// (states it set on hiding them) has reached the program and been handled.
void settleWithWindowManager()
{
    QWidget probe;
    probe.resize(40, 40);
    probe.show();
    QTRY_VERIFY_WITH_TIMEOUT(probe.windowHandle() && probe.windowHandle()->isExposed(), kStateWaitMs);
    QCoreApplication::processEvents();
}

bool windowManagerRuns()
{
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    return xprop.waitForFinished(kStateWaitMs) && xprop.readAllStandardOutput().contains("window id");
}

// True once a window of the tray program sits in the notification area: its tray icon,
// embedded by trayer (read from the X server, so it holds for a program of its own).
bool programIconInTray()
{
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-root", "-tree"});
    if (!xwininfo.waitForFinished(kStateWaitMs))
        return false;
    // "   0x600009 "gatebridge": ("gatebridge" "gatebridge")  22x30+0+0  +1001+1"
    static const QRegularExpression line(QStringLiteral("\"gatebridge\".* \\+(-?\\d+)\\+(-?\\d+)$"));
    for (const QString &text : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text.trimmed());
        if (m.hasMatch() && trayArea().contains(QPoint(m.captured(1).toInt(), m.captured(2).toInt())))
            return true;
    }
    return false;
}

// The window loaded with every port unused, as a start of the program loads it.
struct LoadedWindow {
    TempHome home;
    Readers readers{withoutPorts(home.ctx)};
    frmMain w{home.ctx, readers};

    LoadedWindow() { w.Form_Load(); }
    // Waits for the icon, then shows the window through "시스템 보기"; true once it is on screen.
    bool shownFromTheTray()
    {
        if (!QTest::qWaitFor([this] { return iconInTray(*w.trayIcon); }, kStateWaitMs))
            return false;
        w.mnuSHOW_Click();
        return QTest::qWaitFor([this] { return w.windowHandle() && w.windowHandle()->isExposed(); }, kStateWaitMs);
    }
    static Context &withoutPorts(Context &ctx)
    {
        ctx.settings.COM_PORT = ctx.settings.COM_PORT_MO = ctx.settings.COM_PORT_BA = QStringLiteral("0");
        return ctx;
    }
};

} // namespace

class TestTrayWindowManager : public QObject {
    Q_OBJECT
    QProcess m_openbox, m_trayer;

private slots:
    void initTestCase()
    {
        if (!onTestDisplay())
            QSKIP("GATEBRIDGE_TEST_DISPLAY is not set: no X server for a window manager (scripts/test starts Xvfb)");
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            QSKIP("openbox is not installed (scripts/setup installs it)");
        QVERIFY2(!windowManagerRuns(), "another window manager runs on the test display");
        m_openbox.start("openbox", {});
        QVERIFY(m_openbox.waitForStarted(kStateWaitMs));
        QVERIFY(QTest::qWaitFor(windowManagerRuns, kStateWaitMs));
        QVERIFY(startTrayer(m_trayer));
    }
    void cleanupTestCase()
    {
        stop(m_trayer);
        stop(m_openbox);
    }

    // The program itself, started ten times: its icon reaches the tray every time (a state
    // change reported by the window manager took it away on most starts).
    void programStartsInTheTrayEveryTime()
    {
        QTemporaryDir home;
        QFile ini(home.filePath("TOLVANEX.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[KESSARO]\r\nCOM_PORT=0\r\nCOM_PORT_MO=0\r\nCOM_PORT_BA=0\r\n");
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GATEBRIDGE_HOME", home.path());
        env.insert("GATEBRIDGE_DIALOGS", "stderr");
        env.insert("QT_QPA_PLATFORM", "xcb");
        for (int start = 1; start <= 10; ++start) {
            QVERIFY(QTest::qWaitFor([] { return !programIconInTray(); }, kStateWaitMs)); // the last one is gone
            QProcess program;
            program.setProcessEnvironment(env);
            program.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), {});
            QVERIFY(program.waitForStarted(kStateWaitMs));
            QVERIFY2(QTest::qWaitFor(programIconInTray, kStateWaitMs), qPrintable(QStringLiteral("start %1").arg(start)));
            stop(program);
        }
    }

    // Ten starts in this process catch the race too.
    void everyStartEndsInTheTray()
    {
        for (int start = 1; start <= 10; ++start) {
            LoadedWindow loaded;
            QTRY_VERIFY_WITH_TIMEOUT(iconInTray(*loaded.w.trayIcon), kStateWaitMs);
            settleWithWindowManager();
            QVERIFY2(loaded.w.isHidden(), qPrintable(QStringLiteral("start %1").arg(start)));
            QVERIFY2(loaded.w.trayIcon->isVisible(), qPrintable(QStringLiteral("start %1").arg(start)));
        }
    }

    // Shown from the menu, then sent back with "확 인": hidden with its icon again.
    void shownAndSentBack()
    {
        LoadedWindow loaded;
        frmMain &w = loaded.w;
        QVERIFY(loaded.shownFromTheTray());
        settleWithWindowManager();
        QVERIFY(w.isVisible());
        QVERIFY(!w.trayIcon->isVisible());
        w.cmdHide_Click();
        settleWithWindowManager();
        QVERIFY(w.isHidden());
        QVERIFY(w.trayIcon->isVisible());
    }

    // Minimized through the window manager's button, the window goes to the tray too, and
    // "시스템 보기" brings it back on the screen, not iconified.
    void minimizedByTheWindowManagerAndShownAgain()
    {
        LoadedWindow loaded;
        frmMain &w = loaded.w;
        QVERIFY(loaded.shownFromTheTray());
        QProcess::execute("xdotool", {"windowminimize", QString::number(w.winId())});
        QTRY_VERIFY_WITH_TIMEOUT(w.isHidden(), kStateWaitMs);
        settleWithWindowManager();
        QVERIFY(w.trayIcon->isVisible());
        w.mnuSHOW_Click();
        QTRY_VERIFY_WITH_TIMEOUT(w.windowHandle()->isExposed(), kStateWaitMs);
        QVERIFY(!w.trayIcon->isVisible());
    }
};

int main(int argc, char *argv[])
{
    useTestDisplay();
    QApplication app(argc, argv);
    TestTrayWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tray_wm.moc"
