// XTest keystrokes on a real X server typing into a window that has the focus.
#include "channels/keystroke.h"

#include <QProcess>
#include <QTest>

namespace {

const QString kCapture = QStringLiteral(GATEBRIDGE_BIN_DIR "/tests/platform/keystroke_capture");

} // namespace

class TestXTestKeystrokes : public QObject {
    Q_OBJECT
private slots:
    void typesIntoTheFocusedWindow()
    {
        // The case needs a running X server named by this variable and is skipped without one.
        const QString display = qEnvironmentVariable("GATEBRIDGE_TEST_DISPLAY");
        if (display.isEmpty())
            QSKIP("GATEBRIDGE_TEST_DISPLAY is not set: no X server to type into (scripts/test starts Xvfb)");
        // Set before the capture program starts, so the systemEnvironment it copies points it at
        // the same server the sink types into.
        qputenv("DISPLAY", display.toLocal8Bit());

        QProcess capture;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Forces the capture program onto the X backend so its window takes the keys sent through
        // that server.
        env.insert("QT_QPA_PLATFORM", "xcb");
        capture.setProcessEnvironment(env);
        capture.start(kCapture);
        QVERIFY(capture.waitForStarted());
        QByteArray err;
        // readAllStandardError consumes what it returns, so each poll appends to err until the
        // capture program reports ready, for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT((err += capture.readAllStandardError()).contains("ready"), 10000);

        QStringList log;
        const auto sink = makeKeystrokeSink(QStringLiteral("xtest"), [&](const QString &l) { log.append(l); });
        const Keyboard keyboard{*sink, systemKeyLayout()};
        TypeText(keyboard, QStringLiteral("a1B_\"-\r"));
        TypeText(keyboard, QStringLiteral("é~|가\r")); // é and 가 are not on the keyboard map
        // peek leaves the output unread; the wait ends once both typed lines, each closed by the
        // typed CR, have arrived.
        QTRY_COMPARE_WITH_TIMEOUT(capture.peek(4096).count('\n'), 2, 5000);
        // Each typed CR comes back as a newline, and the characters missing from the keyboard map
        // must arrive as well.
        QCOMPARE(QString::fromUtf8(capture.readAllStandardOutput()), QStringLiteral("a1B_\"-\né~|가\n"));
        // An empty log means the sink reported no failure for either string.
        QVERIFY(log.isEmpty());
        capture.kill();
        capture.waitForFinished();
    }

    void withoutDisplayKeystrokesAreDroppedWithOneLine()
    {
        // Points DISPLAY at a display with no server to connect to.
        qputenv("DISPLAY", ":9999");
        QStringList log;
        const auto sink = makeKeystrokeSink(QString(), [&](const QString &l) { log.append(l); });
        TypeText({*sink, systemKeyLayout()}, QStringLiteral("a1\r"));
        TypeText({*sink, systemKeyLayout()}, QStringLiteral("b\r"));
        // Two calls give one line: the failure is logged once, not once per call or per key.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith("TypeText: no X display"), qPrintable(log.at(0)));
    }
};

QTEST_GUILESS_MAIN(TestXTestKeystrokes)
#include "test_xtest_keystrokes.moc"
