#pragma once

#include <QString>

// A port's settings text, "baud,parity,data bits,stop bits" as in "9600,N,8,1".
struct SerialSettings {
    qint32 baud = 9600;
    char parity = 'N'; // N, E, O, M or S
    int dataBits = 8;  // 4 to 8
    int stopTenths = 10; // 10, 15 or 20

    // Throws RuntimeError 380 "Invalid property value" for a text that does not parse.
    static SerialSettings parse(const QString &text);
    // About one character time in milliseconds, at least 1.
    int characterTimeMs() const;
};

// The port number of a CommPort setting, rounded half to even. Throws RuntimeError 13
// "Type mismatch" when the text is not a number, 6 "Overflow" past the 16-bit range and
// 8002 "Invalid port number" below 1 or above 255.
int commPortNumber(const QString &text);

// The device of port number `n`: COMn on Windows; on Linux the link comN in `deviceDir`
// when it exists, else /dev/ttyS(n-1).
QString serialDevicePath(int n, const QString &deviceDir);
