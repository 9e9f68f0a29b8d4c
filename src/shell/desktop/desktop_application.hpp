// The desktop host: one GtkApplication "com.quorvel.desktop" with the window "main".
//
// States: built (context ready) → started (first "activate" or "open": window created, page
// loading, setup hook run) → serving. A failed setup hook hides the window, shows the reason in a
// dialog and ends the process with status 101 once it is closed; a later start meanwhile changes
// nothing on the screen. A second start of the program hands its URLs to this instance through
// GApplication's "open" (this needs a session bus; without one every start runs on its own).
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/desktop/app_web_view.hpp"
#include "shell/desktop/desktop_shell.hpp"
#include "shell/desktop/native_dialogs.hpp"
#include "shell/runtime.hpp"

namespace quorvel::shell::desktop {

class DesktopApplication {
public:
    DesktopApplication(HostContext context, UrlInterceptor intercept,
                       std::optional<std::uint16_t> loopback_port);
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    // Runs the event loop; the result is the loop's exit status.
    int run(int argc, char** argv);

private:
    static void on_startup(GApplication* app, gpointer self);
    static void on_activate(GApplication* app, gpointer self);
    static void on_open(GApplication* app, GFile** files, gint count, const gchar* hint,
                        gpointer self);

    // Creates the window and runs the setup hook once; false while the start-up failure is shown,
    // when a later start must change nothing on the screen.
    bool start();
    void create_window();
    void set_window_icon();

    DesktopShell m_shell;
    NativeDialogs m_dialogs;
    Runtime m_runtime;
    GObjectPtr<GtkApplication> m_app;
    GtkWindow* m_window = nullptr;
    std::unique_ptr<AppWebView> m_web_view;
    std::optional<std::uint16_t> m_loopback_port;
    bool m_failed = false;  // the setup hook failed: its dialog is open, the window hidden
};

}  // namespace quorvel::shell::desktop
