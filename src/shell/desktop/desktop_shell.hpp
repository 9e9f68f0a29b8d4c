// The Shell port on the desktop: everything the core asks of its host reaches the GTK main loop.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "commands/shell.hpp"
#include "shell/runtime.hpp"

namespace quorvel::shell::desktop {

// A development build's first look at each URL the opener is asked to open, on any thread: true
// when it has taken the URL, which then never reaches the system's handler.
using UrlInterceptor = std::function<bool(const std::string& url)>;

class DesktopShell final : public Shell {
public:
    explicit DesktopShell(UrlInterceptor intercept = {}) : m_intercept(std::move(intercept)) {}

    // Emits through the runtime on the main loop.
    void emit(const std::string& event, const Json& payload) override;
    void focus_main_window() override;
    // GIO's default handler for the URL's scheme; no shell command line is involved.
    Result<void> open_url(const std::string& url) override;
    // A detached worker thread; the task's failures stay inside it.
    void spawn(std::function<void()> task) override;

    void attach(Runtime* runtime, GtkWindow* window) {
        m_runtime = runtime;
        m_window = window;
    }

private:
    UrlInterceptor m_intercept;
    Runtime* m_runtime = nullptr;
    GtkWindow* m_window = nullptr;
};

}  // namespace quorvel::shell::desktop
