/*
 * Carries the core's requests to the desktop. Events and focus requests may come from any thread,
 * so they go through run_on_main and use the pointers set by attach(); opening a URL happens on
 * the caller's own thread.
 */
#include "shell/desktop/desktop_shell.hpp"

#include "shell/desktop/gobject_ptr.hpp"
#include "shell/tasks.hpp"

namespace quorvel::shell::desktop {

void DesktopShell::emit(const std::string& event, const Json& payload) {
    // The closure copies the event and payload because it may run after the caller has returned.
    run_on_main([this, event, payload] {
        if (m_runtime)
            m_runtime->emit(event, payload);
    });
}

void DesktopShell::focus_main_window() {
    run_on_main([this] {
        if (m_window)
            gtk_window_present(m_window);
    });
}

Result<void> DesktopShell::open_url(const std::string& url) {
    if (m_intercept && m_intercept(url))
        return {};
    GError* raw = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) {
        GErrorPtr error(raw);
        return Error(std::string("Failed to open url: ") + (error ? error->message : url));
    }
    return {};
}

void DesktopShell::spawn(std::function<void()> task) {
    spawn_detached(std::move(task));
}

}  // namespace quorvel::shell::desktop
