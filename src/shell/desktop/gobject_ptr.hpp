// Ownership of GLib objects and closures handed to the GTK main loop.
#pragma once

#include <glib-object.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

namespace quorvel::shell::desktop {

// How an owned reference is given up: g_object_unref, unless the type is reference-counted by
// functions of its own.
template <typename T>
struct GUnref {
    void operator()(T* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <>
struct GUnref<GBytes> {
    void operator()(GBytes* bytes) const {
        if (bytes)
            g_bytes_unref(bytes);
    }
};
template <>
struct GUnref<WebKitUserScript> {
    void operator()(WebKitUserScript* script) const {
        if (script)
            webkit_user_script_unref(script);
    }
};
template <>
struct GUnref<WebKitScriptMessageReply> {
    void operator()(WebKitScriptMessageReply* reply) const {
        if (reply)
            webkit_script_message_reply_unref(reply);
    }
};

// One reference, given up when the pointer goes.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GUnref<T>>;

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

// Connects a signal handler whose data belongs to the connection: the data is deleted when the
// handler goes, at the latest when the instance is destroyed, whether or not the signal came.
template <typename Data>
gulong connect_owned(gpointer instance, const char* signal, GCallback handler,
                     std::unique_ptr<Data> data) {
    return g_signal_connect_data(
        instance, signal, handler, data.release(),
        [](gpointer owned, GClosure*) { delete static_cast<Data*>(owned); }, GConnectFlags{});
}

// Runs the work on the GTK main loop: at once when called there, else as soon as the loop is
// idle. GTK and WebKit are touched only from that thread.
void run_on_main(std::function<void()> work);

}  // namespace quorvel::shell::desktop
