#pragma once

#include "platform/copy_data.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Sends copy-data records on a thread of its own, one after the other in the order they were
// posted, so a gate application that hangs holds no reader and no status request: a record
// still waits up to copydata::kHandledMs for its answer, but on that thread, and its answer
// comes back through the event loop of the thread that posted it.
// Records already waiting when the receiver fails to answer are not sent late (a locker
// would open for someone long gone from the gate): they fail at once as not answering. At
// most kMaxWaiting records wait; a further one fails at once the same way.
class CopyDataQueue : public QObject, public CopyDataSink {
public:
    static constexpr std::size_t kMaxWaiting = 64;

    explicit CopyDataQueue(std::unique_ptr<CopyDataSink> sink);
    // Ends the thread after the record in hand; records still waiting are dropped unanswered.
    ~CopyDataQueue() override;

    CopyDataResult send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record) override;
    void post(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record,
              std::function<void(CopyDataResult)> done) override;

private:
    struct Job {
        QString title;
        quint64 wParam = 0;
        CopyDataRecord record;
        std::function<void(CopyDataResult)> done;
    };
    void run();
    void answer(std::function<void(CopyDataResult)> done, CopyDataResult result);

    std::unique_ptr<CopyDataSink> m_sink;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};
