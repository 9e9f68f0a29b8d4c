// Guarded<T>: a value behind a mutex that remembers when a holder failed.
//
// A task that throws while holding the lock may have left the value half-changed. The guard marks
// itself poisoned when it is released during stack unwinding, and every later lock() fails with
// POISONED_LOCK instead of handing out a value nobody can trust.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "util/result.hpp"

namespace quorvel {

inline constexpr const char* POISONED_LOCK = "poisoned lock: another task failed inside";

template <typename T>
class Guarded {
public:
    template <typename... Args>
    explicit Guarded(Args&&... args) : m_value(std::forward<Args>(args)...) {}

    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    class Locked {
    public:
        Locked(Locked&& other) noexcept
            : m_owner(std::exchange(other.m_owner, nullptr)),
              m_lock(std::move(other.m_lock)),
              m_exceptions(other.m_exceptions) {}
        Locked& operator=(Locked&&) = delete;
        Locked(const Locked&) = delete;

        ~Locked() {
            if (m_owner && std::uncaught_exceptions() > m_exceptions)
                m_owner->m_poisoned.store(true);
        }

        T& operator*() { return m_owner->m_value; }
        T* operator->() { return &m_owner->m_value; }

    private:
        friend class Guarded;
        explicit Locked(Guarded& owner)
            : m_owner(&owner), m_lock(owner.m_mutex), m_exceptions(std::uncaught_exceptions()) {}

        Guarded* m_owner;
        std::unique_lock<std::mutex> m_lock;
        int m_exceptions;
    };

    // Blocks until the value is free; fails when an earlier holder failed inside.
    Result<Locked> lock() {
        Locked locked(*this);
        if (m_poisoned.load())
            return Error(POISONED_LOCK);
        return locked;
    }

    bool is_poisoned() const { return m_poisoned.load(); }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_poisoned{false};
    T m_value;
};

}  // namespace quorvel
