#pragma once

#include "core/ansi_codec.h"
#include "program_env.h"
#include "pty_reader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The tray program in a scratch home, its three readers on pseudo-terminals (com1 RF, com2
// mobile, com3 barcode), in locker mode with gatebridge-receiver as the gate application
// whose window is titled "Gate"; `received` collects what the receiver prints.
class GateProgram {
public:
    // Starts both with `kessaro` (CR LF ended lines of section KESSARO) added to the ports
    // and locker keys; false when either fails to start.
    bool start(const QString &kessaro)
    {
        const QString ini = QStringLiteral("[KESSARO]\r\nCOM_PORT=1\r\nCOM_PORT_MO=2\r\nCOM_PORT_BA=3\r\n"
                                           "S_LOCKER_YN=Y\r\nS_LOCKER_NAME=Gate\r\n%1"
                                           "[LOCAL]\r\nSERIAL_DEVICE_DIR=%2\r\nCOPYDATA_SOCKET_DIR=%3\r\n")
                                .arg(kessaro, devices.path(), sockets.path());
        QFile file(home.filePath("TOLVANEX.ini"));
        if (!file.open(QIODevice::WriteOnly) || file.write(AnsiCodec().encode(ini)) < 0)
            return false;
        file.close();
        const QString bin = QStringLiteral(GATEBRIDGE_BIN_DIR);
        receiver.start(bin + "/tools/gatebridge-receiver/gatebridge-receiver", {"Gate", sockets.path()});
        program.setProcessEnvironment(headlessProgramEnv(home.path()));
        program.start(bin + "/src/app/gatebridge", {"1"});
        return receiver.waitForStarted() && program.waitForStarted();
    }
    ~GateProgram()
    {
        program.terminate();
        receiver.terminate();
        program.waitForFinished(5000);
        receiver.waitForFinished(5000);
    }

    // True once the receiver has printed `count` lines in all.
    bool receivedLines(int count)
    {
        received += receiver.readAllStandardOutput();
        return received.count('\n') >= count;
    }

    QTemporaryDir home, devices, sockets;
    PtyReader rf{devices.path(), 1}, mobile{devices.path(), 2}, barcode{devices.path(), 3};
    QProcess receiver, program;
    QByteArray received;
};
