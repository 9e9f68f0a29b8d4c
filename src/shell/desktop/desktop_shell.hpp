// The Shell port on the desktop: everything the core asks of its host reaches the GTK main loop.
#pragma once

#include <gtk/gtk.h>

#include "commands/shell.hpp"
#include "shell/runtime.hpp"

namespace quorvel::shell::desktop {

class DesktopShell final : public Shell {
public:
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
    Runtime* m_runtime = nullptr;
    GtkWindow* m_window = nullptr;
};

}  // namespace quorvel::shell::desktop
