#pragma once

#include "pty_reader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

// One reader bridge at work, as the benchmarks drive it: gatebridge (site zu, three reader
// ports on pseudo-terminals) or the floor reader on the barcode port, delivering to the gate
// application's stand-in: the copy-data receiver that prints each record it gets, or in
// keystroke mode a window on the X display of GATEBRIDGE_TEST_DISPLAY (else DISPLAY) that
// prints each line typed into it.
class BridgeRun {
public:
    enum class Delivery { CopyData, Keystrokes };
    explicit BridgeRun(bool floor, Delivery delivery = Delivery::CopyData);
    ~BridgeRun();

    // Milliseconds from exec until the bridge holds all its ports open; -1 when it never does.
    qint64 startMs() const { return m_startMs; }
    qint64 pid() const { return m_bridge.processId(); }
    // Resident memory of the bridge in KiB, from /proc.
    qint64 residentKiB() const;
    // CPU time the bridge has used so far, user and system, in milliseconds.
    double cpuMs() const;
    // Takes the RF reader away, as pulling its cable does.
    void unplugRf() { m_rf.unplug(); }

    // Sends read `id` as a barcode frame (whole, or one byte a millisecond but the last) and
    // returns the microseconds from its last byte to the receiver's line; -1 when it is lost.
    double read(int id, bool paced);
    // What the receiver printed since the last read that arrived: after a lost read, what came.
    const QByteArray &unmatched() const { return m_out; }
    // Sends `count` reads back to back, `gapUs` apart, and counts those that reach the receiver
    // whole and in order.
    int burst(int firstId, int count, int gapUs);

private:
    bool holdsPorts() const;
    void startReceiver(const QString &display);
    // The receiver's line for read `id`.
    QByteArray lineOf(int id) const;

    bool m_floor;
    Delivery m_delivery;
    QTemporaryDir m_home, m_devices, m_sockets;
    PtyReader m_rf, m_mobile, m_barcode;
    QProcess m_receiver, m_bridge;
    qint64 m_startMs = -1;
    QByteArray m_out;
};
