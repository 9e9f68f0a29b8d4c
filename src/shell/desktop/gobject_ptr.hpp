// Ownership of GLib objects and closures handed to the GTK main loop.
#pragma once

#include <glib-object.h>

#include <functional>
#include <memory>

namespace quorvel::shell::desktop {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object)
            g_object_unref(object);
    }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const {
        if (error)
            g_error_free(error);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// Runs the work on the GTK main loop: at once when called there, else as soon as the loop is
// idle. GTK and WebKit are touched only from that thread.
void run_on_main(std::function<void()> work);

}  // namespace quorvel::shell::desktop
