// Start-up steps both hosts share: the context built on its own thread with a large stack.
#pragma once

#include <functional>
#include <string>

#include "config/embedded_assets.hpp"
#include "shell/host_context.hpp"
#include "util/result.hpp"

namespace quorvel::shell {

inline constexpr std::size_t CONTEXT_THREAD_STACK = 8 * 1024 * 1024;
inline constexpr int STARTUP_FAILURE_STATUS = 101;

// Runs generate_host_context on a thread named "gen-app-context" with an 8 MiB stack and waits
// for it. Fails with "unable to create thread with 8MiB stack: {}" or with the line saying the
// generated context failed during its creation.
Result<HostContext> create_host_context(config::EmbeddedAssetTable assets);

// Lets freed buffers of up to 32 MiB go back to the heap for the next call instead of to the
// system. A list reply of thousands of records is megabytes; left to the allocator's defaults,
// each call maps that much fresh memory and faults in every page of it, which costs several
// times the work of writing the reply.
void keep_large_buffers();

// Writes the message to standard error, runs `show` (a dialog the user must close) and ends the
// process with status 101.
[[noreturn]] void fail_startup(const std::string& message,
                               const std::function<void()>& show = nullptr);

}  // namespace quorvel::shell
