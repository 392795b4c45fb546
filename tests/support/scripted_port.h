#pragma once

#include "platform/serial_port.h"

#include <QList>

// A serial port played from a script, for the logic of framing loops: each chunk becomes
// waiting after a given number of further polls (calls of input), or at the next
// waitForInput, so a test splits a frame at any point and counts polls exactly; dropLink()
// loses everything waiting and to come, as a pulled cable does.
class ScriptedPort : public SerialPort {
public:
    // Queues `bytes` to become waiting after `afterPolls` more polls (0: at the next poll).
    void arrive(const QByteArray &bytes, int afterPolls = 0) { m_script.append({afterPolls, bytes}); }
    // Raises the receive event, as the port does when the first byte comes.
    void receive() { emit commEvent(kReceive); }
    void dropLink()
    {
        m_linked = false;
        m_script.clear();
        m_waiting.clear();
    }

    QByteArray input() override
    {
        ++polls;
        release(false);
        return std::exchange(m_waiting, {});
    }
    qint64 inBufferCount() override { return m_waiting.size(); }
    void output(const QByteArray &bytes) override
    {
        if (m_linked)
            written += bytes;
    }
    bool waitForInput(std::chrono::microseconds) override
    {
        ++waits;
        release(true);
        return !m_waiting.isEmpty();
    }

    int polls = 0;
    int waits = 0;
    QByteArray written;

private:
    struct Chunk {
        int afterPolls;
        QByteArray bytes;
    };

    // Counts one poll off the next chunk and moves it to the buffer when it is due; a wait
    // lets the next chunk come at once.
    void release(bool now)
    {
        if (m_script.isEmpty())
            return;
        Chunk &next = m_script.first();
        if (now || next.afterPolls-- <= 0)
            m_waiting += m_script.takeFirst().bytes;
    }

    QList<Chunk> m_script;
    QByteArray m_waiting;
    bool m_linked = true;
};
