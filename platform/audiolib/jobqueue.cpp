/*
 * Runs jobs one at a time on its own thread, in the order they were posted. Each runs with the
 * lock released, so a job may itself post another.
 */
#include "platform/audiolib/jobqueue.h"

namespace AudioLib {

// The thread starts here and uses the other members at once, so m_thread must stay declared after
// them.
JobQueue::JobQueue()
    : m_thread([this] { run(); })
{
}

JobQueue::~JobQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void JobQueue::post(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void JobQueue::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // its captures go here, off the lock
        lock.lock();
    }
}

} // namespace AudioLib
