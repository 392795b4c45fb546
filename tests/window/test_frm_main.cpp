// The main window under the offscreen platform, with the program's reader ports on real
// pseudo-terminals.
#include "app/readers.h"
#include "channels/delivery.h"
#include "core/ansi_codec.h"
#include "log_lines.h"
#include "platform/copy_data_socket.h"
#include "pty_reader.h"
#include "state_wait.h"
#include "startup/ini_file.h"
#include "startup/message_box.h"
#include "temp_home.h"
#include "window/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A program home whose ports com1..com3 are pseudo-terminals, and the readers on them.
struct Fixture {
    // Members are initialized in declaration order. The PtyReaders create com1 to com3 under
    // devices, and onDevices changes the context, all before Readers is built; reordering these
    // members would hand Readers an unconstructed member.
    TempHome home;
    QTemporaryDir devices;
    PtyReader rf{devices.path(), 1}, mobile{devices.path(), 2}, barcode{devices.path(), 3};
    Readers readers{onDevices(home.ctx, devices)};

    static Context &onDevices(Context &ctx, const QTemporaryDir &devices)
    {
        // Ports named "1" to "3" then resolve to com1 to com3 in the temporary folder, as the
        // dialog texts' "%1/com1" shows.
        ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        Settings &s = ctx.settings;
        s.COM_PORT = QStringLiteral("1");
        s.COM_PORT_MO = QStringLiteral("2");
        s.COM_PORT_BA = QStringLiteral("3");
        return ctx;
    }
    QString ini(const QString &key) const
    {
        return GetINI(home.ctx.iniPath(), QStringLiteral("KESSARO"), key, QStringLiteral("<none>"), AnsiCodec());
    }
    QStringList dialogs() const
    {
        QStringList out;
        // Texts of every box shown through the home's dialogs, in the order they were shown.
        for (const MessageBoxRequest &r : home.dialogs->shown)
            out.append(r.text);
        return out;
    }
    QList<bool> opened() const
    {
        // RF, mobile, barcode: the same order as the opened columns and the ports list.
        return {readers.rf.isOpen(), readers.mobile.isOpen(), readers.barcode.isOpen()};
    }
};

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    // A result that came while the window was away is in its box when the window is shown.
    void resultsWaitForTheWindow()
    {
        Fixture f;
        frmMain w(f.home.ctx, f.readers);
        // A result set before the window is shown is kept, and the later one replaces the earlier.
        w.setResult(ResultBox::Mobile, QStringLiteral("m1"));
        w.setResult(ResultBox::Mobile, QStringLiteral("m2"));
        w.show();
        QCOMPARE(w.txtMobile->text(), QStringLiteral("m2"));
        w.setResult(ResultBox::RF, QStringLiteral("r1"));
        // RF results go to txtLAST.
        QCOMPARE(w.txtLAST->text(), QStringLiteral("r1"));
    }

    void loadFillsTheWindowAndOpensThePorts()
    {
        Fixture f;
        f.home.ctx.settings.PORT_FORWARD_YN = QStringLiteral("Y");
        frmMain w(f.home.ctx, f.readers);
        w.Form_Load();
        // The first item is the not-used entry, followed by ports 1 to 20.
        QCOMPARE(w.cboRfCOM->count(), 21);
        QCOMPARE(w.cboRfCOM->itemText(0), QStringLiteral("사용안함"));
        QCOMPARE(w.cboRfCOM->itemText(20), QStringLiteral("20"));
        QCOMPARE(w.cboBaCOM->currentText(), QStringLiteral("3"));
        QCOMPARE(w.txtMoSetting->text(), QStringLiteral("9600,N,8,1"));
        QVERIFY(w.cbUseSendPort->isChecked());
        QCOMPARE(w.lblRF->text(), QStringLiteral("RF PORT")); // only a click renames
        // The test button stays hidden without TestMode, whereas
        // testButtonTypesTheTrimmedBoxOnceAfterThreeSeconds sets it and sees the button.
        QVERIFY(!w.cmdTestRF->isVisibleTo(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("gatebridge"));
        QCOMPARE(w.trayIcon->toolTip(), QStringLiteral("gatebridge"));
        // Form_Load ends minimized, with every port open and no box shown.
        QVERIFY(w.isMinimized());
        QCOMPARE(f.opened(), (QList<bool>{true, true, true}));
        QVERIFY(f.dialogs().isEmpty());
        // Form_Load writes the current settings back to the ini.
        QCOMPARE(f.ini("COM_PORT_BA"), QStringLiteral("3"));
        QCOMPARE(f.ini("SETTING_MO"), QStringLiteral("9600,N,8,1"));
        QCOMPARE(f.ini(QStringLiteral("포트전송")), QStringLiteral("Y"));

        w.cboRfCOM->lineEdit()->clear();
        QTest::keyClicks(w.cboRfCOM->lineEdit(), QStringLiteral("42"));
        QTest::keyClick(w.cboRfCOM->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.cboRfCOM->currentText(), QStringLiteral("42"));
        // A typed port that is not in the list is kept as text and not added to it, so the count
        // stays 21.
        QCOMPARE(w.cboRfCOM->count(), 21);
    }

    void portsOpenInOrderAndStopAtTheFirstFailure_data()
    {
        QTest::addColumn<QStringList>("ports");    // RF, mobile, barcode
        QTest::addColumn<QString>("barcodeSetting");
        QTest::addColumn<QString>("dialog");       // empty: none; %1: the device folder
        QTest::addColumn<QList<bool>>("opened");
        // RF opens com1. Mobile then fails because com1 is in use, and barcode is never tried.
        QTest::newRow("all ports 1") << QStringList{"1", "1", "1"} << "9600,N,8,1"
                                     << "Error Code : 8005\r\nDescription : Port already open: %1/com1 is in use by another port "
                                        "or program\r\nWhere : cmdHide_Click : MOBILE COM[1]"
                                     << QList<bool>{true, false, false};
        // An empty RF port fails before any port opens.
        QTest::newRow("empty RF port") << QStringList{"", "2", "3"} << "9600,N,8,1"
                                       << "Error Code : 13\r\nDescription : Type mismatch\r\nWhere : cmdHide_Click : RF COM[]"
                                       << QList<bool>{false, false, false};
        // The not-used entry skips RF without a box; "0" does the same for mobile in the next row.
        QTest::newRow("RF not used") << QStringList{"사용안함", "2", "3"} << "9600,N,8,1" << ""
                                     << QList<bool>{false, true, true};
        QTest::newRow("mobile 0") << QStringList{"1", "0", "3"} << "9600,N,8,1" << "" << QList<bool>{true, false, true};
        QTest::newRow("missing barcode port") << QStringList{"1", "2", "9"} << "9600,N,8,1"
                                              << "Error Code : 8002\r\nDescription : Invalid port number: %1/com9 is not "
                                                 "there (No such file or directory)\r\nWhere : cmdHide_Click : BARCODE COM[9]"
                                              << QList<bool>{true, true, false};
        // "9600,N" is refused as a setting, so only the barcode port fails.
        QTest::newRow("barcode settings") << QStringList{"1", "2", "3"} << "9600,N"
                                          << "Error Code : 380\r\nDescription : Invalid property value\r\nWhere : cmdHide_Click : BARCODE COM[3]"
                                          << QList<bool>{true, true, false};
    }
    // Each box is also a log line; the ports' conditions say which did not open and why.
    void portsOpenInOrderAndStopAtTheFirstFailure()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, barcodeSetting);
        QFETCH(QString, dialog);
        QFETCH(QList<bool>, opened);
        Fixture f;
        f.home.ctx.LogMode = 1;
        QFile::link("/nonexistent/pts/99", f.devices.filePath("com9"));
        frmMain w(f.home.ctx, f.readers);
        w.Form_Load();
        w.cboRfCOM->setEditText(ports[0]);
        w.cboMoCOM->setEditText(ports[1]);
        w.cboBaCOM->setEditText(ports[2]);
        w.txtBarcodeSetting->setText(barcodeSetting);
        // The hide click saves the settings, then opens the ports in order.
        QTest::mouseClick(w.cmdHide, Qt::LeftButton);
        const QString shown = dialog.arg(f.devices.path());
        QCOMPARE(f.dialogs(), dialog.isEmpty() ? QStringList() : QStringList{shown});
        QCOMPARE(f.opened(), opened);
        QCOMPARE(f.ini("COM_PORT"), ports[0]); // saved before opening, also when wrong
        QCOMPARE(f.ini("SETTING_BA"), barcodeSetting);
        const QStringList parts = shown.split(QStringLiteral("\r\n")); // code, description, where
        if (!dialog.isEmpty())
            QVERIFY2(logMessages(f.home.ctx).contains(parts[2].mid(8) + QStringLiteral(": ") + parts[0] + QStringLiteral(", ") + parts[1]),
                     qPrintable(logMessages(f.home.ctx).join(u'\n')));
        // Word 4 of "Where : cmdHide_Click : BARCODE COM[9]" is "BARCODE", which gives index 2.
        const int failed = dialog.isEmpty() ? -1 : QStringList{"RF", "MOBILE", "BARCODE"}.indexOf(parts[2].section(u' ', 4, 4));
        const SerialPortControl *port[] = {&f.readers.rf, &f.readers.mobile, &f.readers.barcode};
        for (int i = 0; i < 3; ++i) {
            using Condition = SerialPortControl::Condition;
            // The port named in the box is OpenFailed, and ports after it, never tried, stay
            // Closed. For the "empty RF port" row, RF is OpenFailed and mobile and barcode are
            // Closed.
            const Condition expected = opened[i]                                    ? Condition::Open
                                       : ports[i] == u"0" || ports[i] == u"사용안함" ? Condition::NotUsed
                                       : i == failed                                 ? Condition::OpenFailed
                                                                                     : Condition::Closed;
            QVERIFY2(port[i]->condition() == expected, qPrintable(QStringLiteral("port %1").arg(i)));
        }
    }

    void lockerModeCaption_data()
    {
        QTest::addColumn<QString>("locker");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("caption");
        // In locker mode the trimmed window name becomes the caption; "N" ignores the name and a
        // blank name falls back to the program name. The tray tip never changes.
        QTest::newRow("locker") << "Y" << " Gate Locker " << "Gate Locker";
        QTest::newRow("not locker") << "N" << "Gate Locker" << "gatebridge";
        QTest::newRow("blank name") << "Y" << "   " << "gatebridge";
    }
    void lockerModeCaption()
    {
        QFETCH(QString, locker);
        QFETCH(QString, windowName);
        QFETCH(QString, caption);
        Fixture f;
        f.home.ctx.settings.S_LOCKER_YN = locker;
        f.home.ctx.settings.WINDOW_NAME = windowName;
        frmMain w(f.home.ctx, f.readers);
        w.Form_Load();
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.trayIcon->toolTip(), QStringLiteral("gatebridge"));
    }

    void closeIsRefusedOnlyTheTrayExitEnds()
    {
        Fixture f;
        frmMain w(f.home.ctx, f.readers);
        QSignalSpy unloaded(&w, &frmMain::unloaded);
        w.Form_Load();
        w.mnuSHOW_Click();
        QVERIFY(w.isVisible() && !w.isMinimized());
        w.cboRfCOM->setCurrentIndex(0); // 사용안함
        // close() is refused and minimizes instead. Before that it saves the ini and reopens the
        // ports with RF now unused.
        QVERIFY(!w.close());
        QVERIFY(w.isMinimized());
        QCOMPARE(f.ini("COM_PORT"), QStringLiteral("사용안함"));
        QCOMPARE(f.opened(), (QList<bool>{false, true, true}));
        QCOMPARE(unloaded.size(), 0);

        // Only the tray's end item emits unloaded once and closes every port.
        w.mnuEND_Click();
        QCOMPARE(unloaded.size(), 1);
        QCOMPARE(f.opened(), (QList<bool>{false, false, false}));
    }

    // A long status line (an error with its data source and reason) does not widen the window.
    void statusTextKeepsTheWindowWidth()
    {
        Fixture f;
        frmMain w(f.home.ctx, f.readers);
        w.Form_Load();
        const int minimum = w.minimumSizeHint().width(); // the layout grows a window to this
        // A status longer than 300 characters must leave the layout's minimum width unchanged.
        w.showStatus(QStringLiteral("rf: open, 1 reads today, last error ") + QString(300, u'x'));
        QCOMPARE(w.minimumSizeHint().width(), minimum);
    }

    void sendToPortRenamesAtOnceAndIsSavedOnConfirm()
    {
        Fixture f;
        frmMain w(f.home.ctx, f.readers);
        w.Form_Load();
        w.mnuSHOW_Click();
        // The click renames the labels at once, but the ini keeps "N" until the hide click
        // confirms.
        QTest::mouseClick(w.cbUseSendPort, Qt::LeftButton);
        QCOMPARE(w.lblRF->text(), QStringLiteral("입력PORT"));
        QCOMPARE(w.lblMobile->text(), QStringLiteral("전송PORT"));
        QCOMPARE(f.ini(QStringLiteral("포트전송")), QStringLiteral("N"));
        QTest::mouseClick(w.cmdHide, Qt::LeftButton);
        QCOMPARE(f.ini(QStringLiteral("포트전송")), QStringLiteral("Y"));
        QCOMPARE(f.home.ctx.settings.PORT_FORWARD_YN, QStringLiteral("Y"));
        w.mnuSHOW_Click();
        QTest::mouseClick(w.cbUseSendPort, Qt::LeftButton);
        QCOMPARE(w.lblRF->text(), QStringLiteral("RF PORT"));
        QCOMPARE(w.lblMobile->text(), QStringLiteral("MO PORT"));
    }

    void trayMenuOpensOnTheRightButtonOnly()
    {
        Fixture f;
        frmMain w(f.home.ctx, f.readers);
        w.Form_Load();
        QCOMPARE(w.mnuHMENU->title(), QStringLiteral("숨은 팝업"));
        QCOMPARE(w.mnuSHOW->text(), QStringLiteral("시스템 보기"));
        QCOMPARE(w.mnuEND->text(), QStringLiteral("종료"));
        // Left clicks and double clicks neither open the menu nor restore the window.
        w.trayActivated(QSystemTrayIcon::Trigger);
        w.trayActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!w.mnuHMENU->isVisible());
        QVERIFY(w.isMinimized());
        w.trayActivated(QSystemTrayIcon::Context);
        QVERIFY(w.mnuHMENU->isVisible());
        // Hidden so the popup does not outlive the test.
        w.mnuHMENU->hide();
    }

    void testButtonTypesTheTrimmedBoxOnceAfterThreeSeconds()
    {
        Fixture f;
        // TestMode makes the test buttons visible after the window is shown.
        f.home.ctx.TestMode = 1;
        frmMain w(f.home.ctx, f.readers);
        QStringList typed;
        w.typeText = [&](const QString &t) { typed.append(t); };
        w.Form_Load();
        w.mnuSHOW_Click();
        QVERIFY(w.cmdTestMobile->isVisible());
        w.txtMobile->setText(QStringLiteral("  m123 "));
        QTest::mouseClick(w.cmdTestMobile, Qt::LeftButton);
        QVERIFY(w.Timer2.isActive());
        // Nothing is typed on the click: Timer2 runs once after 3000 ms, types the trimmed text
        // followed by "\r", and stops.
        QCOMPARE(w.Timer2.interval(), 3000);
        QVERIFY(typed.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(typed, QStringList{QStringLiteral("m123\r")}, kStateWaitMs);
        QVERIFY(!w.Timer2.isActive());
        QVERIFY(!w.Timer1.isActive() && !w.Timer3.isActive());
    }

    // A read on the barcode port, through a stand-in channel, reaches the gate application's
    // receiver; pulling the reader's device and plugging it back needs no click.
    void readerToReceiverSurvivesUnplug()
    {
        Fixture f;
        QTemporaryDir sockets;
        Settings &s = f.home.ctx.settings;
        s.S_LOCKER_YN = QStringLiteral("Y");
        s.S_LOCKER_NAME = QStringLiteral("Gate App");
        QProcess receiver;
        receiver.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-receiver/gatebridge-receiver"),
                       {s.S_LOCKER_NAME, sockets.path()});
        QByteArray err;
        // stderr may arrive in pieces, so it is collected until the ready line appears.
        QTRY_VERIFY_WITH_TIMEOUT((err += receiver.readAllStandardError()).contains("listening on"), kStateWaitMs);

        frmMain w(f.home.ctx, f.readers);
        // A short reopen interval lets the replugged device be picked up well within the wait.
        f.readers.barcode.setReopenIntervalMs(200);
        const auto copyData = makeCopyDataSink(sockets.path());
        // Keystrokes are dropped, so only the copy-data path reaches the receiver.
        struct NoKeys : KeystrokeSink {
            void send(const KeyEvent &) override {}
        } keys;
        Delivery delivery(f.home.ctx, {keys, systemKeyLayout()}, *copyData);
        delivery.showResult = [&w](ResultBox box, const QString &t) { w.setResult(box, t); };
        connect(&f.readers.barcode, &SerialPort::commEvent, this, [&] {
            // The "1|" prefix is shown in the result box. The receiver gets dwData=1 and the bare
            // text, and cbData is twice the character count here: 16 for eight characters.
            delivery.deliver(QStringLiteral("1|") + QString::fromLatin1(f.readers.barcode.input()), ResultBox::Barcode);
        });
        w.Form_Load();

        f.barcode.send("20231234");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.peek(4096).count('\n'), 1, kStateWaitMs);
        QCOMPARE(w.resultText(ResultBox::Barcode), QStringLiteral("1|20231234"));
        f.barcode.unplug();
        // Unplugging puts the port into reopening; no click is needed to recover.
        QTRY_VERIFY_WITH_TIMEOUT(f.readers.barcode.isReopening(), kStateWaitMs);
        f.barcode.plugIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.readers.barcode.isOpen(), kStateWaitMs);
        f.barcode.send("77");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.peek(4096).count('\n'), 2, kStateWaitMs);
        QCOMPARE(receiver.readAllStandardOutput(), QByteArray("dwData=1 cbData=16 text=20231234\n"
                                                              "dwData=1 cbData=4 text=77\n"));
        receiver.kill();
        receiver.waitForFinished(kStateWaitMs);
    }
};

// QTEST_MAIN gives a full QApplication for the widgets and the tray icon.
QTEST_MAIN(TestFrmMain)
#include "test_frm_main.moc"
