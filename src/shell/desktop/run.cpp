#include "shell/desktop/run.hpp"

#include <unistd.h>

#include <cstdio>

#include "shell/desktop/desktop_application.hpp"
#include "shell/startup.hpp"
#include "shell/web_assets.hpp"

namespace quorvel::shell::desktop {

void run(int argc, char** argv) {
    auto context = create_host_context(embedded_asset_table());
    if (context.is_error())
        fail_startup(context.error());
    // Never destroyed: detached tasks may still use the states when the loop ends.
    auto* application = new DesktopApplication(context.release_value());
    int status = application->run(argc, argv);
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace quorvel::shell::desktop
