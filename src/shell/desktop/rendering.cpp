/*
 * Looks for a GPU render node the process may use and turns WebKit's hardware acceleration off
 * when there is none.
 */
#include "shell/desktop/rendering.hpp"

#include <unistd.h>

#include <system_error>

namespace quorvel::shell::desktop {

bool has_render_node(const std::filesystem::path& dri) {
    // With the error code a missing or unreadable folder yields no entries instead of throwing,
    // and so counts as no GPU.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dri, error))
        if (entry.path().filename().string().starts_with("renderD") &&
            access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    return false;
}

void choose_rendering(WebKitSettings* settings) {
    if (!has_render_node())
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace quorvel::shell::desktop
