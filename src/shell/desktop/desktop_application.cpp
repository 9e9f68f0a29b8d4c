/*
 * Builds the host's parts, then lets GApplication's signals drive them. The first "activate" or
 * "open" goes through start(), which creates the window, attaches it to the shell and runs the
 * setup hook; later ones find the window there and only present it. Links from "open" reach the
 * runtime only after start() has succeeded. m_window and m_failed carry the state from one signal
 * to the next, and they are used on the main loop's thread, so they need no lock.
 */
#include "shell/desktop/desktop_application.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/setup.hpp"
#include "shell/credentials.hpp"
#include "shell/desktop/startup_failure_dialog.hpp"
#include "shell/startup.hpp"

namespace quorvel::shell::desktop {

DesktopApplication::DesktopApplication(HostContext context, UrlInterceptor intercept,
                                       std::optional<std::uint16_t> loopback_port)
    : m_shell(std::move(intercept)),
      m_runtime(std::move(context), m_shell, m_dialogs,
                [this](const std::string& event, const Json& payload) {
                    // The view exists only from create_window() on; an event emitted before that
                    // is dropped.
                    if (m_web_view)
                        m_web_view->deliver_event(event, payload);
                }),
      m_app(gtk_application_new(m_runtime.context().identifier().c_str(),
                                G_APPLICATION_HANDLES_OPEN)),
      m_loopback_port(loopback_port) {
    // The handlers get this object as a bare pointer, so it must stay in place for as long as the
    // application can emit signals.
    g_signal_connect(m_app.get(), "startup", G_CALLBACK(on_startup), this);
    g_signal_connect(m_app.get(), "activate", G_CALLBACK(on_activate), this);
    g_signal_connect(m_app.get(), "open", G_CALLBACK(on_open), this);
}

int DesktopApplication::run(int argc, char** argv) {
    // Blocks until the loop ends. An unknown option, for instance, gives a nonzero status while
    // m_window is still null, which counts as a failed start; a nonzero status after the window
    // was created is returned as it is.
    int status = g_application_run(G_APPLICATION(m_app.get()), argc, argv);
    // GApplication refuses a start it cannot make (an unknown option, a failed registration or
    // hand-over) with its own status and message; a start-up failure ends with ours.
    if (status != 0 && !m_window)
        fail_startup("error while running the application: the application ended with status " +
                     std::to_string(status) + " before its window opened");
    return status;
}

// A missing bus connection is only reported; the start goes on without it.
void DesktopApplication::on_startup(GApplication* app, gpointer) {
    if (!g_application_get_dbus_connection(app))
        std::fprintf(stderr,
                     "No session bus: this start runs on its own and receives no links from "
                     "later starts\n");
}

void DesktopApplication::on_activate(GApplication*, gpointer self) {
    auto* app = static_cast<DesktopApplication*>(self);
    if (app->start())
        gtk_window_present(app->m_window);
}

void DesktopApplication::on_open(GApplication*, GFile** files, gint count, const gchar*,
                                 gpointer self) {
    auto* app = static_cast<DesktopApplication*>(self);
    // The links are dropped when start() refuses.
    if (!app->start())
        return;
    std::vector<std::string> uris;
    for (gint i = 0; i < count; ++i) {
        // Each URI is a newly allocated string: GCharPtr frees it once its text has been copied
        // into the list.
        GCharPtr uri(g_file_get_uri(files[i]));
        if (uri)
            uris.emplace_back(uri.get());
    }
    app->m_runtime.receive_urls(uris);
    gtk_window_present(app->m_window);
}

bool DesktopApplication::start() {
    // Tested before m_window, which is also set after a failed setup: the other way round, a later
    // start would bring the hidden window back.
    if (m_failed)
        return false;
    if (m_window)
        return true;
    create_window();
    // Until this call the shell drops events and focus requests, so it comes before the setup hook
    // for those made during the hook to get through.
    m_shell.attach(&m_runtime, m_window);
    if (auto setup = m_runtime.setup(make_credential_store()); setup.is_error()) {
        std::string folder;
        // If the folder cannot be resolved the text stays empty, and the failure is shown all the
        // same.
        if (auto resolved = app::resolve_data_dir(); !resolved.is_error())
            folder = resolved.value().string();
        // The dialog runs a loop of its own, in which a later start of the program arrives.
        m_failed = true;
        gtk_widget_hide(GTK_WIDGET(m_window));
        fail_startup(setup_failure_message(setup.error()),
                     [&] { show_startup_failure(setup.error(), folder); });
    }
    // Before any call is served: calls run on this thread, after the setup hook.
    if (m_loopback_port)
        m_runtime.core()->settings.redirect_port = *m_loopback_port;
    return true;
}

void DesktopApplication::create_window() {
    const WindowSettings& settings = m_runtime.context().window;
    // GTK owns the window and m_window only borrows it.
    m_window = GTK_WINDOW(gtk_application_window_new(m_app.get()));
    gtk_widget_set_name(GTK_WIDGET(m_window), settings.label.c_str());
    gtk_window_set_title(m_window, settings.title.c_str());
    gtk_window_set_default_size(m_window, settings.width, settings.height);
    // Only the minimum size is filled in, and GDK_HINT_MIN_SIZE tells GTK to heed no other field.
    GdkGeometry geometry{};
    geometry.min_width = settings.min_width;
    geometry.min_height = settings.min_height;
    gtk_window_set_geometry_hints(m_window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    set_window_icon();
    m_dialogs.set_parent(m_window);

    std::optional<std::filesystem::path> data_dir;
    // On failure data_dir stays empty: the page still opens, but its preferences last only for
    // this run.
    if (auto resolved = app::resolve_data_dir(); !resolved.is_error())
        data_dir = resolved.release_value();
    m_web_view = std::make_unique<AppWebView>(m_runtime, data_dir);
    // Test runs only: a probe script that reports what the page sees on standard error.
    if (const char* probe = std::getenv("QUORVEL_TEST_SCRIPT")) {
        std::ifstream in(probe);
        m_web_view->add_test_probe(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    gtk_container_add(GTK_CONTAINER(m_window), m_web_view->widget());
    m_web_view->load(settings.start_page);
    gtk_widget_show_all(GTK_WIDGET(m_window));
}

// Without an icon in the context the window's icon is left alone. The pixels are RGBA with 8 bits
// a channel and no padding between rows, so the stride is four bytes a pixel: an icon 32 pixels
// wide has rows of 128 bytes.
void DesktopApplication::set_window_icon() {
    const auto& icon = m_runtime.context().app.default_window_icon;
    if (!icon)
        return;
    // The pixels are constant data of the program, so the pixbuf borrows them.
    GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(
        icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon->width),
        static_cast<int>(icon->height), static_cast<int>(icon->width * 4), nullptr, nullptr));
    gtk_window_set_icon(m_window, pixbuf.get());
}

}  // namespace quorvel::shell::desktop
