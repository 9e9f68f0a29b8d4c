// How the window draws its page.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

namespace quorvel::shell::desktop {

// True when a GPU render node under `dri` can be opened for reading and writing.
bool has_render_node(const std::filesystem::path& dri = "/dev/dri");

// Without a GPU, WebKit would composite the page's layers through a software GL rasteriser, which
// costs several times the CPU time, memory and start-up time of painting the page directly; the
// page is then painted directly. With a GPU, WebKit's own choice stands.
void choose_rendering(WebKitSettings* settings);

}  // namespace quorvel::shell::desktop
