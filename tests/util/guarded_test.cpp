/*
 * Exercises a value reached through lock(), whose result can be an error: writers must exclude
 * each other, and an exception that leaves a scope holding the lock must make later calls fail.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "util/guarded.hpp"

namespace quorvel {
namespace {

TEST(Guarded, SerialisesWriters) {
    Guarded<int> counter(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // The held value dies at the end of each pass, which frees the lock for the other
                // threads.
                auto value = MUST(counter.lock());
                ++*value;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(*MUST(counter.lock()), 40000);
}

TEST(Guarded, ExceptionWhileHeldPoisonsLaterLockers) {
    Guarded<int> value(1);
    try {
        auto held = MUST(value.lock());
        *held = 2;
        // held is destroyed while this exception unwinds, and that marks the lock as poisoned.
        throw std::runtime_error("task failed");
    } catch (const std::exception&) {
    }
    auto again = value.lock();
    ASSERT_TRUE(again.is_error());
    EXPECT_EQ(again.error(), "poisoned lock: another task failed inside");
}

TEST(Guarded, LockTakenDuringUnwindingOfAnotherErrorDoesNotPoison) {
    Guarded<int> value(1);
    struct Cleanup {
        Guarded<int>& guarded;
        ~Cleanup() {
            auto held = MUST(guarded.lock());
            ++*held;
        }
    };
    try {
        // Declared inside the try block so that its destructor runs during unwinding and raises 1
        // to 2.
        Cleanup cleanup{value};
        throw std::runtime_error("elsewhere");
    } catch (const std::exception&) {
    }
    // The lock was taken and released inside the same unwinding: nothing failed while it was held.
    auto again = value.lock();
    ASSERT_FALSE(again.is_error());
    EXPECT_EQ(*again.value(), 2);
}

}  // namespace
}  // namespace quorvel
