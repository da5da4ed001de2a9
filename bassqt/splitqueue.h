#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace BASS {

// The thread on which one engine ends a song's file and begins the next at
// a split, so that the output thread, which only marks where, never waits
// for an encoder program. Jobs run in the order posted; the thread starts
// with the first job unless started before. m_mutex guards the queue and the flags.
class SplitQueue
{
public:
    SplitQueue() = default;
    // Runs what is queued, then ends the thread.
    ~SplitQueue();
    SplitQueue(const SplitQueue&) = delete;
    SplitQueue& operator=(const SplitQueue&) = delete;

    // Starts the thread, if not yet started: a recording by an encoder
    // does, so that the output thread never waits for a thread to start.
    void start();
    void post(std::function<void()> job);
    // Returns once every job posted before has run; at once on the queue's
    // own thread.
    void drain();

private:
    // With m_mutex held.
    void startThread();
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace BASS
