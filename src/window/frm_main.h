#pragma once

#include "channels/delivery.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

struct Context;
class ReaderPorts;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The program's one window: the settings of the three reader ports, the last result of each
// reader, and the tray icon it lives behind. The program owns the ports; the window closes
// them while it saves their settings and opens them again. Controls keep the names sites know.
class frmMain : public QWidget {
    Q_OBJECT
public:
    frmMain(Context &ctx, ReaderPorts &ports, QWidget *parent = nullptr);
    ~frmMain() override;

    // Fills the window from the settings, sends it to the tray and opens the ports.
    void Form_Load();

    // Seams the program wires: the test timers type through `typeText`; a click on either
    // product label runs `onLabel2Click` (nothing until it is set).
    std::function<void(const QString &)> typeText;
    std::function<void()> onLabel2Click;

    // The result box of a reader channel. While the window is hidden or minimized the text
    // waits and goes into its box when the window is shown: laying out a text nobody sees
    // costs the read path more than the read.
    void setResult(ResultBox box, const QString &text);
    // What the result box shows, or will show once the window is shown.
    QString resultText(ResultBox box);
    // The live status of the readers: under the result boxes and in the tray tooltip after
    // the title.
    void showStatus(const QString &text);
    // False on a desktop without a notification area: minimizing then keeps the window
    // minimized on the desktop instead of hiding it.
    bool hasTray() const;

    QLabel *lblRF, *lblSetRF, *lblMobile, *lblSetMobile, *lblBarcode, *lblSetBarcode;
    QComboBox *cboRfCOM, *cboMoCOM, *cboBaCOM;
    QLineEdit *txtRfSETTING, *txtMoSetting, *txtBarcodeSetting;
    QLineEdit *txtLAST, *txtMobile, *txtBarcode;
    QLabel *lblStatus;
    QCheckBox *cbUseSendPort;
    QPushButton *cmdHide, *cmdTestRF, *cmdTestMobile, *cmdTestBarcode;
    QTimer Timer1, Timer2, Timer3;
    QMenu *mnuHMENU;
    QAction *mnuSHOW, *mnuEND;
    std::array<QLabel *, 2> Label2;
    QSystemTrayIcon *trayIcon;

signals:
    // The window was unloaded through the tray menu's exit: the program ends.
    void unloaded();

public slots:
    void cmdHide_Click();
    void cbUseSendPort_Click();
    void mnuSHOW_Click();
    void mnuEND_Click();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectSessionEnd();
    QWidget *buildPortRows();
    QWidget *buildResultRows();
    void Form_Unload();
    // Minimizes into the tray (hidden, icon shown); without a tray, minimized on the desktop.
    void minimizeToTray();
    void savePortSettings();
    void retype(QTimer &timer, QLineEdit *box);
    QLineEdit *resultBox(ResultBox box) const;
    // Puts the results that came while the window was away into their boxes.
    void showResults();

    Context &m_ctx;
    ReaderPorts &m_ports;
    bool m_unloading = false;
    std::array<std::optional<QString>, 3> m_pendingResults; // by ResultBox
};
