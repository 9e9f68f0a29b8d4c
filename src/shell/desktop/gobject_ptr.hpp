// Ownership of GLib objects and closures handed to the GTK main loop.
#pragma once

#include <glib-object.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

namespace quorvel::shell::desktop {

// Gives up what a pointer owns through the type's own function.
template <typename T, auto release>
struct ReleaseWith {
    void operator()(T* owned) const {
        if (owned)
            release(owned);
    }
};

// How an owned reference is given up: g_object_unref, unless the type is reference-counted by
// functions of its own.
template <typename T>
struct GUnref : ReleaseWith<T, g_object_unref> {};
template <>
struct GUnref<GBytes> : ReleaseWith<GBytes, g_bytes_unref> {};
template <>
struct GUnref<WebKitUserScript> : ReleaseWith<WebKitUserScript, webkit_user_script_unref> {};
template <>
struct GUnref<WebKitScriptMessageReply>
    : ReleaseWith<WebKitScriptMessageReply, webkit_script_message_reply_unref> {};

// One reference, given up when the pointer goes.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GUnref<T>>;

using GCharPtr = std::unique_ptr<char, ReleaseWith<char, g_free>>;
using GErrorPtr = std::unique_ptr<GError, ReleaseWith<GError, g_error_free>>;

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
