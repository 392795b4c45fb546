#pragma once

#include <QString>
#include <chrono>

class QSerialPort;

// A port's settings text, "baud,parity,data bits,stop bits" as in "9600,N,8,1".
struct SerialSettings {
    qint32 baud = 9600;
    char parity = 'N'; // N, E, O, M or S
    int dataBits = 8;  // 4 to 8
    int stopTenths = 10; // 10, 15 or 20

    // Throws RuntimeError 380 "Invalid property value" for a text that does not parse.
    static SerialSettings parse(const QString &text);
    // One character time (start bit, data bits, parity, stop bits) in microseconds, rounded
    // up; at most one second.
    std::chrono::microseconds characterTime() const;
};

// The port number of a CommPort setting, rounded half to even. Throws RuntimeError 13
// "Type mismatch" when the text is not a number, 6 "Overflow" past the 16-bit range and
// 8002 "Invalid port number" below 1 or above 255.
int commPortNumber(const QString &text);

// The device of port number `n`: COMn on Windows; on Linux the link comN in `deviceDir`
// when it exists, else /dev/ttyS(n-1).
QString serialDevicePath(int n, const QString &deviceDir);

// Waits at most `wait`, as precisely as the system allows, until the open port has bytes to
// read, and takes them into the port's buffer; true when some are waiting there.
bool waitForSerialInput(QSerialPort &port, std::chrono::microseconds wait);
// The bytes the system holds for the port that Qt SerialPort has not taken yet (one ioctl,
// cheaper than asking Qt to poll for them).
qint64 serialBytesWaiting(QSerialPort &port);

// True when the device of an open port is really gone (its node removed, the line hung up,
// the device refusing its settings), not merely without bytes for the moment.
bool serialDeviceGone(QSerialPort &port, const QString &path);
