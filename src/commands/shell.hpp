// The port through which command bodies reach their host (the desktop window, the browser host
// or a test's recording fake). The core never talks to GTK or WebKit itself.
#pragma once

#include <functional>
#include <string>

#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel {

class Shell {
public:
    virtual ~Shell() = default;

    // Sends an event to every page (and every listener of the host).
    virtual void emit(const std::string& event, const Json& payload) = 0;
    // Brings the main window to the front.
    virtual void focus_main_window() = 0;
    // Opens a URL in the system browser. Fails with the host's text.
    virtual Result<void> open_url(const std::string& url) = 0;
    // Runs work off the calling thread; never awaited. The work catches its own failures.
    virtual void spawn(std::function<void()> task) = 0;
};

}  // namespace quorvel
