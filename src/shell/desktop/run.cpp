#include "shell/desktop/run.hpp"

#include <unistd.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "shell/desktop/desktop_application.hpp"
#include "shell/startup.hpp"
#include "shell/web_assets.hpp"

namespace quorvel::shell::desktop {

void run(int argc, char** argv, UrlInterceptor intercept,
         std::optional<std::uint16_t> loopback_port) {
    keep_large_buffers();
    auto context = create_host_context(embedded_asset_table());
    if (context.is_error())
        fail_startup(context.error());
    // GTK would end the process with its own status when the display is missing.
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        fail_startup(std::string("error while running the application: cannot open display ") +
                     (display ? display : ""));
    }
    // Never destroyed: detached tasks may still use the states when the loop ends.
    auto* application =
        new DesktopApplication(context.release_value(), std::move(intercept), loopback_port);
    int status = application->run(argc, argv);
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace quorvel::shell::desktop
