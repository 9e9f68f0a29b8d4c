/*
 * Passes closures to the GTK main loop: each is moved to the heap, called once by run_work and
 * then deleted by free_work, and an exception it throws ends as a line on standard error.
 */
#include "shell/desktop/gobject_ptr.hpp"

#include <cstdio>

#include "util/catch_all.hpp"

namespace quorvel::shell::desktop {
namespace {

gboolean run_work(gpointer data) {
    // Nothing may unwind into the main loop.
    if (auto thrown = catch_all(*static_cast<std::function<void()>*>(data)))
        std::fprintf(stderr, "Main-loop work failed: %s\n", thrown->c_str());
    // Any other result would make the loop call the work again.
    return G_SOURCE_REMOVE;
}

void free_work(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void run_on_main(std::function<void()> work) {
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_work,
                               new std::function<void()>(std::move(work)), free_work);
}

}  // namespace quorvel::shell::desktop
