// A flag that ends waits early: a background task sleeps on it and stops when it is raised.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorvel {

class StopSignal {
public:
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
    }

    bool stopped() const {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

    // Sleeps for `duration` unless stopped first; false when stopped.
    template <typename Rep, typename Period>
    bool sleep_for(std::chrono::duration<Rep, Period> duration) const {
        std::unique_lock lock(m_mutex);
        return !m_changed.wait_for(lock, duration, [this] { return m_stopped; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopped = false;
};

}  // namespace quorvel
