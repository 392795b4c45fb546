/*
 * Runs a single worker thread that takes jobs from a mutex-guarded deque and hands each to the
 * wrapped sink in posting order. post queues a job whose completion answer() sends back through
 * the event loop. send queues a job and then blocks on a condition variable of its own until the
 * worker calls back. After a NotAnswering result, the worker fails every job still waiting with
 * the same result.
 */
#include "channels/copy_data_queue.h"

#include <QMetaObject>
#include <optional>

CopyDataQueue::CopyDataQueue(std::unique_ptr<CopyDataSink> sink)
    : m_sink(std::move(sink)), m_thread([this] { run(); })
{
}

CopyDataQueue::~CopyDataQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        // Stop and clear happen under one lock, so the worker never picks up a job after shutdown
        // begins.
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

// Only for callers that need the answer before they go on (none on the read path).
CopyDataResult CopyDataQueue::send(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record)
{
    std::mutex done;
    std::condition_variable answered;
    std::optional<CopyDataResult> result;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({windowTitle, wParam, record, [&](CopyDataResult r) {
                              const std::lock_guard l(done);
                              result = r;
                              answered.notify_all();
                          }});
    }
    m_wake.notify_all();
    std::unique_lock wait(done);
    // The predicate covers an answer that arrives before the wait starts, and spurious wakeups.
    answered.wait(wait, [&] { return result.has_value(); });
    return *result;
}

void CopyDataQueue::post(const QString &windowTitle, quint64 wParam, const CopyDataRecord &record,
                         std::function<void(CopyDataResult)> done)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_jobs.size() < kMaxWaiting) {
            m_jobs.push_back({windowTitle, wParam, record,
                              [this, done = std::move(done)](CopyDataResult r) { answer(done, r); }});
            m_wake.notify_all();
            return;
        }
    }
    // A full queue answers done at once, on the caller's thread and outside the lock.
    done(CopyDataResult::NotAnswering);
}

// Runs `done` on this object's thread, the one that posted.
void CopyDataQueue::answer(std::function<void(CopyDataResult)> done, CopyDataResult result)
{
    QMetaObject::invokeMethod(this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

void CopyDataQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // The lock is released while the sink blocks, so post can still queue jobs during a slow
        // send.
        lock.unlock();
        const CopyDataResult result = m_sink->send(job.title, job.wParam, job.record);
        job.done(result);
        lock.lock();
        if (result != CopyDataResult::NotAnswering)
            continue;
        // Each stale done runs with the lock held; a posted job's done only queues a call onto the
        // event loop.
        for (Job &stale : m_jobs)
            stale.done(CopyDataResult::NotAnswering);
        m_jobs.clear();
    }
}
