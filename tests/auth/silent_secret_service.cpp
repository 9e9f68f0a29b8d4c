// Owns the Secret Service's bus name and never answers: a stand-in for a keyring that hangs.
#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Returning null drops the message. The filter owns what it is given, so a dropped message must be
// released here. Replies and signals pass through, otherwise the answer to RequestName would never
// reach main.
GDBusMessage* drop_calls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

}  // namespace

int main() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    // Installed before the name is requested, so a client that finds the name cannot get a call
    // past the filter.
    g_dbus_connection_add_filter(bus, drop_calls, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.secrets", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "cannot own the name: %s\n", error->message);
        return 1;
    }
    g_variant_unref(reply);
    // GDBus receives messages on its own worker thread; this one only keeps the process, and with
    // it the name, alive.
    for (;;)
        pause();
}
