#pragma once

#include "platform/serial_port.h"

#include <QList>
#include <functional>

// The reader's port played from chunks: each poll hands over the next chunk (a bounded wait
// lets it come at once), every poll after the last finds nothing. What a channel writes to
// the port goes to `written`, one call at a time.
class ChunkPort : public SerialPort {
public:
    explicit ChunkPort(QList<QByteArray> chunks = {}) : m_chunks(std::move(chunks)) {}

    QByteArray input() override
    {
        release();
        return std::exchange(m_waiting, {});
    }
    qint64 inBufferCount() override { return m_waiting.size(); }
    void output(const QByteArray &bytes) override
    {
        if (written)
            written(bytes);
    }
    bool waitForInput(std::chrono::microseconds) override
    {
        release();
        return !m_waiting.isEmpty();
    }

    std::function<void(const QByteArray &)> written;

private:
    void release()
    {
        if (!m_chunks.isEmpty())
            m_waiting += m_chunks.takeFirst();
    }

    QList<QByteArray> m_chunks;
    QByteArray m_waiting;
};
