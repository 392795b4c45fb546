#include "window/frm_main.h"

#include "channels/reader_ports.h"
#include "core/text_ops.h"
#include "startup/context.h"
#include "startup/error_box.h"
#include "startup/ini_file.h"
#include "startup/write_log.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <utility>

namespace {

void fillPortCombo(QComboBox *combo, const QString &value)
{
    combo->clear();
    combo->addItem(kPortNotUsed);
    for (int n = 1; n <= 20; ++n)
        combo->addItem(QString::number(n));
    combo->setCurrentIndex(0);
    combo->setEditText(value);
}

} // namespace

frmMain::frmMain(Context &ctx, ReaderPorts &ports, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_ports(ports)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Context::appTitle());
    buildControls();

    for (QTimer *timer : {&Timer1, &Timer2, &Timer3})
        timer->setInterval(3000); // time to switch to the application that gets the keystrokes
    connect(cmdHide, &QPushButton::clicked, this, &frmMain::cmdHide_Click);
    connect(cbUseSendPort, &QCheckBox::clicked, this, &frmMain::cbUseSendPort_Click);
    connect(cmdTestRF, &QPushButton::clicked, &Timer1, qOverload<>(&QTimer::start));
    connect(cmdTestMobile, &QPushButton::clicked, &Timer2, qOverload<>(&QTimer::start));
    connect(cmdTestBarcode, &QPushButton::clicked, &Timer3, qOverload<>(&QTimer::start));
    connect(&Timer1, &QTimer::timeout, this, [this] { retype(Timer1, txtLAST); });
    connect(&Timer2, &QTimer::timeout, this, [this] { retype(Timer2, txtMobile); });
    connect(&Timer3, &QTimer::timeout, this, [this] { retype(Timer3, txtBarcode); });
    connect(mnuSHOW, &QAction::triggered, this, &frmMain::mnuSHOW_Click);
    connect(mnuEND, &QAction::triggered, this, &frmMain::mnuEND_Click);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &frmMain::trayActivated);
    connectSessionEnd();
}

void frmMain::connectSessionEnd()
{
    // Logging off or shutting down asks to close like the close box, and is refused the same
    // way (WM_QUERYENDSESSION answered no, the window back in the tray, ports reopened).
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        session.cancel();
        cmdHide_Click();
    });
    // A session that ends all the same (WM_ENDSESSION) ends the program: unload as the tray
    // menu's exit does, so the ports are closed and the tray icon goes.
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_unloading) {
            m_unloading = true;
            Form_Unload();
        }
    });
}

frmMain::~frmMain() = default;

void frmMain::showStatus(const QString &text)
{
    lblStatus->setText(text.trimmed());
    trayIcon->setToolTip(windowTitle() + u'\n' + text.trimmed());
}

void frmMain::Form_Load()
{
    runShowingErrors(m_ctx, QStringLiteral("Form_Load"), [this] {
        trayIcon->setToolTip(windowTitle());
        const Settings &s = m_ctx.settings;
        fillPortCombo(cboRfCOM, s.COM_PORT);
        txtRfSETTING->setText(s.SETTING);
        fillPortCombo(cboMoCOM, s.COM_PORT_MO);
        txtMoSetting->setText(s.SETTING_MO);
        fillPortCombo(cboBaCOM, s.COM_PORT_BA);
        txtBarcodeSetting->setText(s.SETTING_BA);
        for (QPushButton *test : {cmdTestRF, cmdTestMobile, cmdTestBarcode})
            test->setVisible(m_ctx.TestMode == 1);
        if (s.S_LOCKER_YN == QLatin1String("Y") && !text::trim(s.WINDOW_NAME).isEmpty())
            setWindowTitle(text::trim(s.WINDOW_NAME));
        cbUseSendPort->setChecked(s.PORT_FORWARD_YN == QLatin1String("Y"));
        cmdHide_Click(); // reports its own errors; a failed load step above skips it
    });
}

void frmMain::cmdHide_Click()
{
    const QString routine = QStringLiteral("cmdHide_Click");
    const bool saved = runShowingErrors(m_ctx, routine, [this] {
        minimizeToTray();
        m_ports.close();
        savePortSettings();
    });
    if (saved)
        m_ports.open(routine);
}

void frmMain::savePortSettings()
{
    Settings &s = m_ctx.settings;
    const auto valueOf = [&](QString Settings::*member) -> QString {
        if (member == &Settings::COM_PORT) return text::trim(cboRfCOM->currentText());
        if (member == &Settings::SETTING) return text::trim(txtRfSETTING->text());
        if (member == &Settings::COM_PORT_MO) return text::trim(cboMoCOM->currentText());
        if (member == &Settings::SETTING_MO) return text::trim(txtMoSetting->text());
        if (member == &Settings::COM_PORT_BA) return text::trim(cboBaCOM->currentText());
        if (member == &Settings::SETTING_BA) return text::trim(txtBarcodeSetting->text());
        return cbUseSendPort->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    };
    for (const SettingKey &k : portKeys()) {
        const QString key = QString::fromUtf8(k.name);
        s.*k.member = valueOf(k.member);
        if (!WriteINI(m_ctx.iniPath(), QString::fromLatin1(kIniSection), key, s.*k.member, m_ctx.codec))
            WriteLog(m_ctx, QStringLiteral("INI파일에 쓰기가 실패하였습니다. [") + key + u']');
    }
}

void frmMain::cbUseSendPort_Click()
{
    const bool forward = cbUseSendPort->isChecked();
    lblRF->setText(forward ? QStringLiteral("입력PORT") : QStringLiteral("RF PORT"));
    lblMobile->setText(forward ? QStringLiteral("전송PORT") : QStringLiteral("MO PORT"));
    QCoreApplication::processEvents();
}

void frmMain::retype(QTimer &timer, QLineEdit *box)
{
    timer.stop();
    showResults();
    if (typeText)
        typeText(text::trim(box->text()) + u'\r');
}

QLineEdit *frmMain::resultBox(ResultBox box) const
{
    return box == ResultBox::RF ? txtLAST : box == ResultBox::Mobile ? txtMobile : txtBarcode;
}

void frmMain::setResult(ResultBox box, const QString &text)
{
    m_pendingResults[std::size_t(box)] = text;
    if (isVisible() && !isMinimized())
        showResults();
}

QString frmMain::resultText(ResultBox box)
{
    showResults();
    return resultBox(box)->text();
}

void frmMain::showResults()
{
    for (const ResultBox box : {ResultBox::RF, ResultBox::Mobile, ResultBox::Barcode})
        if (std::optional<QString> &text = m_pendingResults[std::size_t(box)])
            resultBox(box)->setText(*std::exchange(text, std::nullopt));
}

bool frmMain::hasTray() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void frmMain::minimizeToTray()
{
    if (!hasTray()) {
        showMinimized();
        return;
    }
    // Hidden at once, not through a state change: a window manager reports states of its own
    // around hiding and showing, and none of them may take the icon away. The window is not
    // marked minimized either: a window manager would map it iconified when it is shown again.
    trayIcon->show();
    hide();
}

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A minimized window (no tray to hide in) is not painted for every read: the boxes keep
    // their texts and are painted once it is shown again.
    if (event->type() == QEvent::WindowStateChange) {
        setUpdatesEnabled(!isMinimized());
        if (!isMinimized())
            showResults();
    }
    // A hidden window is in the tray: what its state becomes meanwhile changes nothing.
    if (event->type() != QEvent::WindowStateChange || isHidden())
        return;
    runShowingErrors(m_ctx, QStringLiteral("Form_Resize"), [this] {
        if (!isMinimized()) {
            trayIcon->hide();
        } else if (hasTray()) {
            trayIcon->show();
            QTimer::singleShot(0, this, [this] {
                if (isMinimized())
                    hide();
            });
        }
    });
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showResults();
}

void frmMain::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only the right button opens the menu; a left click or double click does nothing.
    runShowingErrors(m_ctx, QStringLiteral("Form_MouseMove"), [this, reason] {
        if (reason == QSystemTrayIcon::Context)
            mnuHMENU->popup(QCursor::pos());
    });
}

void frmMain::mnuSHOW_Click()
{
    runShowingErrors(m_ctx, QStringLiteral("mnuShow_Click"), [this] {
        trayIcon->hide(); // leaving the tray: a hidden window's state change does not remove it
        showNormal();
        if (const QScreen *screen = this->screen()) {
            const QRect area = screen->geometry();
            move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
        }
        raise();
        activateWindow();
    });
}

void frmMain::mnuEND_Click()
{
    runShowingErrors(m_ctx, QStringLiteral("mnuEnd_Click"), [this] {
        m_unloading = true;
        close();
    });
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        Form_Unload();
        return;
    }
    event->ignore(); // only the tray menu's exit ends the program
    cmdHide_Click();
}

void frmMain::Form_Unload()
{
    m_ports.close();
    runShowingErrors(m_ctx, QStringLiteral("Form_Unload"), [this] { trayIcon->hide(); });
    emit unloaded();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label2[0] || watched == Label2[1])
        && onLabel2Click)
        onLabel2Click();
    return QWidget::eventFilter(watched, event);
}
