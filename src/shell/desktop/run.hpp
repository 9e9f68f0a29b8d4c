// The desktop program's start-up.
#pragma once

#include "shell/desktop/desktop_shell.hpp"

namespace quorvel::shell::desktop {

// Builds the context on its own thread, hands it to the application and runs the event loop;
// never returns. Every start-up failure ends the process with status 101. Only a development
// build passes an interceptor.
[[noreturn]] void run(int argc, char** argv, UrlInterceptor intercept = {});

}  // namespace quorvel::shell::desktop
