// The desktop program's start-up.
#pragma once

namespace quorvel::shell::desktop {

// Builds the context on its own thread, hands it to the application and runs the event loop;
// never returns. Every start-up failure ends the process with status 101.
[[noreturn]] void run(int argc, char** argv);

}  // namespace quorvel::shell::desktop
