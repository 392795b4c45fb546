// The one error handler: whatever a routine throws becomes LastErrorText and one log line.
#include "core/runtime_error.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"
#include "temp_home.h"

#include <QFile>
#include <QTest>
#include <stdexcept>

class TestErrorShell : public QObject {
    Q_OBJECT
private slots:
    void everyErrorEndsInOneLine_data()
    {
        // kind picks what the routine throws: 0 a RuntimeError, 1 a std::exception, 2 a plain int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("run-time error") << 0 << "Subscript out of range";
        QTest::newRow("library exception") << 1 << "bad thing";
        QTest::newRow("anything else") << 2 << "Unknown error";
    }
    void everyErrorEndsInOneLine()
    {
        QFETCH(int, kind);
        QFETCH(QString, description);
        TempHome home;
        home.ctx.LogMode = LogFlag::File;
        QString result;
        // runGuarded gives false when the routine throws; result is set before the throw to show
        // that work done so far is kept.
        const bool ok = runGuarded(home.ctx, QStringLiteral("Routine"), [&] {
            result = QStringLiteral("so far");
            if (kind == 0)
                throw RuntimeError::subscriptOutOfRange();
            if (kind == 1)
                throw std::runtime_error("bad thing");
            // An int derives from no exception type, so the handler falls back to Unknown error.
            throw 42;
        });
        QVERIFY(!ok);
        QCOMPARE(result, QStringLiteral("so far"));
        QCOMPARE(home.ctx.LastErrorText, description);
        // The log line ends with the routine's name after the closing bracket of its prefix, then
        // the description and CRLF.
        QVERIFY(QString::fromUtf8(home.read(QFileInfo(logFilePath(home.ctx)).fileName()))
                    .endsWith(QStringLiteral("] : Routine: ") + description + QStringLiteral("\r\n")));
    }

    // The error line also reaches onErrorLine (the live status), in a mode that logs nothing.
    void lineOnlyKeepsLastErrorText()
    {
        TempHome home;
        QStringList told;
        home.ctx.onErrorLine = [&told](const QString &line) { told << line; };
        // Set beforehand so the check after the call shows that LineOnly leaves LastErrorText
        // alone.
        home.ctx.LastErrorText = QStringLiteral("before");
        QVERIFY(!runGuarded(home.ctx, QStringLiteral("comRead"), [] { throw RuntimeError::overflow(); },
                            ErrorRecord::LineOnly));
        QCOMPARE(home.ctx.LastErrorText, QStringLiteral("before"));
        // A routine that throws nothing gives true and sends no line.
        QVERIFY(runGuarded(home.ctx, QStringLiteral("comRead"), [] {}));
        // Exactly one line arrives, the failing call's, as routine name, colon and description.
        QCOMPARE(told, QStringList{QStringLiteral("comRead: Overflow")});
    }
};

QTEST_GUILESS_MAIN(TestErrorShell)
#include "test_error_shell.moc"
