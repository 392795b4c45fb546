#pragma once

#include <QByteArray>
#include <QObject>
#include <chrono>

// What a reader channel uses of its serial port. `input` and `inBufferCount` never wait;
// `waitForInput` is the one bounded wait a framing loop makes instead of spinning.
class SerialPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Every byte waiting in the receive buffer, removed from it; empty when none waits.
    virtual QByteArray input() = 0;
    // The number of bytes waiting.
    virtual qint64 inBufferCount() = 0;
    // Hands the bytes to the port in order and returns without waiting for an answer.
    virtual void output(const QByteArray &bytes) = 0;
    // Waits at most `wait` for more bytes; true when some are waiting.
    virtual bool waitForInput(std::chrono::microseconds wait) = 0;
    // One character time at the port's speed.
    virtual std::chrono::microseconds characterTime() const { return std::chrono::milliseconds(1); }

signals:
    // The communication event: kReceive when bytes arrived. Handlers run inside the emit;
    // bytes that arrive meanwhile stay waiting and raise the event again afterwards.
    void commEvent(int event);

public:
    static constexpr int kReceive = 2;
};
