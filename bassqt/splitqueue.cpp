#include "bassqt/splitqueue.h"

namespace BASS {

SplitQueue::~SplitQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void SplitQueue::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    startThread();
}

// Notified after the lock is let go: the woken thread would otherwise wait
// at once for the poster, the output thread, to let it go.
void SplitQueue::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        startThread();
    }
    m_changed.notify_all();
}

void SplitQueue::startThread()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void SplitQueue::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void SplitQueue::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

} // namespace BASS
