/*
 * Builds the host context on a separate thread, tunes the allocator and ends a failed start-up.
 * The job on the caller's stack carries the assets in and the context out, and the caller reads it
 * only after joining the worker. A throw in the worker leaves the context empty, which becomes an
 * Error.
 */
#include "shell/startup.hpp"

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "util/catch_all.hpp"
#include "util/os_error.hpp"

namespace quorvel::shell {
namespace {

struct ContextJob {
    config::EmbeddedAssetTable assets;
    std::optional<HostContext> context;
};

void* build_context(void* raw) {
    auto* job = static_cast<ContextJob*>(raw);
    pthread_setname_np(pthread_self(), "gen-app-context");
    // An exception leaving a thread's start routine would terminate the process, so it is turned
    // into an empty context here.
    if (catch_all([job] { job->context = generate_host_context(std::move(job->assets)); }))
        job->context.reset();
    return nullptr;
}

}  // namespace

void keep_large_buffers() {
    constexpr int LARGE = 32 * 1024 * 1024;
    // The first threshold keeps such blocks on the heap instead of in their own mappings; the
    // second keeps the freed top of the heap from being trimmed.
    mallopt(M_MMAP_THRESHOLD, LARGE);
    mallopt(M_TRIM_THRESHOLD, LARGE);
}

Result<HostContext> create_host_context(config::EmbeddedAssetTable assets) {
    ContextJob job{std::move(assets), std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int status = pthread_attr_setstacksize(&attributes, CONTEXT_THREAD_STACK);
    pthread_t thread;
    if (status == 0)
        status = pthread_create(&thread, &attributes, build_context, &job);
    pthread_attr_destroy(&attributes);
    // The pthread functions return the error number rather than setting errno, so status itself is
    // formatted.
    if (status != 0)
        return Error("unable to create thread with 8MiB stack: " + os_error_text(status));
    pthread_join(thread, nullptr);
    if (!job.context)
        return Error("the generated application context failed during its creation");
    return std::move(*job.context);
}

void fail_startup(const std::string& message, const std::function<void()>& show) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    if (show)
        (void)catch_all(show);
    // Skips static destructors and exit handlers, so other threads cannot meet half-destroyed
    // globals.
    _exit(STARTUP_FAILURE_STATUS);
}

}  // namespace quorvel::shell
