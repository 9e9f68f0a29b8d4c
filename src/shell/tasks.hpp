// Background work of both hosts: detached worker threads, never awaited.
#pragma once

#include <functional>

namespace quorvel::shell {

// Runs the task on a detached thread; whatever it throws is logged and stays inside it.
void spawn_detached(std::function<void()> task);

}  // namespace quorvel::shell
