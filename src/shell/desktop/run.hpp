// The desktop program's start-up.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/desktop/desktop_shell.hpp"

namespace quorvel::shell::desktop {

// Builds the context on its own thread, hands it to the application and runs the event loop;
// never returns. Every start-up failure ends the process with status 101. Only a development
// build passes an interceptor or moves the sign-in listener off the program's own port.
[[noreturn]] void run(int argc, char** argv, UrlInterceptor intercept = {},
                      std::optional<std::uint16_t> loopback_port = {});

}  // namespace quorvel::shell::desktop
