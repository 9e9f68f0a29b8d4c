#include "shell/tasks.hpp"

#include <cstdio>
#include <exception>
#include <thread>

namespace quorvel::shell {

void spawn_detached(std::function<void()> task) {
    std::thread([task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Task failed\n");
        }
    }).detach();
}

}  // namespace quorvel::shell
