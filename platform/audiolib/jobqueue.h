#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace AudioLib {

// A thread that runs posted jobs in order: the library's sync thread, which
// calls title, stall, end and other sync callbacks, and the thread that
// waits for the threads of freed channels. The queue is guarded by m_mutex.
class JobQueue
{
public:
    JobQueue();
    // Runs what is queued, then ends the thread.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    void post(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace AudioLib
