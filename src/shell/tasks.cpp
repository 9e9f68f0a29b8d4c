/*
 * Moves the task into the detached thread's closure, so it outlives the caller, and catches
 * exceptions that would otherwise terminate the process.
 */
#include "shell/tasks.hpp"

#include <cstdio>
#include <thread>

#include "util/catch_all.hpp"

namespace quorvel::shell {

void spawn_detached(std::function<void()> task) {
    std::thread([task = std::move(task)] {
        if (auto thrown = catch_all(task))
            std::fprintf(stderr, "Task failed: %s\n", thrown->c_str());
    }).detach();
}

}  // namespace quorvel::shell
