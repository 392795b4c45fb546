#pragma once

#include "core/ansi_codec.h"
#include "program_env.h"
#include "sim_reader.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The installed shape of a gate PC in a scratch folder: gatebridge in its own home with its
// three readers played by gatebridge-sim (com1 RF, com2 mobile, com3 barcode), its runtime
// folder of its own (single-instance lock, copy-data sockets), and what it types or sends.
class E2eGate {
public:
    E2eGate() { m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()); }
    ~E2eGate()
    {
        program.terminate();
        program.waitForFinished(5000);
        if (receiver.state() != QProcess::NotRunning) {
            receiver.terminate();
            receiver.waitForFinished(5000);
        }
    }

    // Writes TOLVANEX.ini (`kessaro` and `local`: CR LF ended lines added to the ports and the
    // device folder) and starts gatebridge in logging mode 1; true once it holds its ports.
    bool start(const QString &kessaro, const QString &local = QStringLiteral("KEYSTROKE_BACKEND=stdout\r\n"))
    {
        const QString ini = QStringLiteral("[KESSARO]\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n%1"
                                           "[LOCAL]\r\nSERIAL_DEVICE_DIR=%2\r\n%3")
                                .arg(kessaro, devices.path(), local);
        QFile file(home.filePath(QStringLiteral("TOLVANEX.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(AnsiCodec().encode(ini)) < 0)
            return false;
        file.close();
        program.setProcessEnvironment(env());
        program.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/src/app/gatebridge"), {QStringLiteral("1")});
        if (!program.waitForStarted())
            return false;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (holdsOpen(program.processId(), rf.portPath()) && holdsOpen(program.processId(), mobile.portPath())
                && holdsOpen(program.processId(), barcode.portPath()))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // gatebridge-receiver as the gate application's window `title`, on the runtime folder.
    bool startReceiver(const QString &title)
    {
        receiver.setProcessEnvironment(env());
        receiver.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-receiver/gatebridge-receiver"), {title});
        QByteArray err;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && !err.contains("listening") && receiver.state() != QProcess::NotRunning) {
            QTest::qWait(20);
            err += receiver.readAllStandardError();
        }
        return err.contains("listening");
    }

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = headlessProgramEnv(home.path());
        e.insert(m_env);
        return e;
    }
    void setEnv(const QString &name, const QString &value) { m_env.insert(name, value); }

    // True once the program has typed (or the receiver printed) `count` lines in all.
    bool typedLines(int count) { return (typed += program.readAllStandardOutput()).count('\n') >= count; }
    bool receivedLines(int count) { return (received += receiver.readAllStandardOutput()).count('\n') >= count; }

    // Today's log of the program.
    QByteArray log() const
    {
        QFile f(home.filePath("gatebridge_" + QDate::currentDate().toString("MMdd") + ".log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir home, devices, runtime;
    SimReader rf{devices.path(), 1}, mobile{devices.path(), 2}, barcode{devices.path(), 3};
    QProcess program, receiver;
    QByteArray typed, received;

private:
    QProcessEnvironment m_env;
};
