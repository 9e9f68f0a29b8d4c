// The browser host's main thread: one queue of work run in order, like the desktop's event loop,
// so synchronous commands run one at a time as they do in the window.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quorvel::host {

class MainQueue {
public:
    void post(std::function<void()> work) {
        {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_wake.notify_one();
    }

    void quit() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
    }

    // Runs work until quit(); what each piece throws stays inside it.
    void run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_work.empty(); });
                if (m_quit)
                    return;
                work = std::move(m_work.front());
                m_work.pop_front();
            }
            try {
                work();
            } catch (...) {
            }
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_quit = false;
};

}  // namespace quorvel::host
