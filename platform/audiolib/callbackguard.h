#pragma once

#include <atomic>
#include <mutex>

namespace AudioLib {

// Keeps the caller's callbacks of one channel from running after the channel
// is freed. Each callback runs inside run(); close() waits for a callback
// that runs on another thread and stops all later ones. The mutex is
// recursive, so a callback may free its own channel.
class CallbackGuard
{
public:
    template <typename F>
    bool run(F&& callback)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_closed)
            return false;
        callback();
        return true;
    }

    // Runs `change` while no callback runs, also after close().
    template <typename F>
    void exclusive(F&& change)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        change();
    }

    void close()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_closed = true;
    }

    bool isClosed() const { return m_closed; }

private:
    std::recursive_mutex m_mutex;
    std::atomic<bool> m_closed {false};
};

} // namespace AudioLib
