// What a URL of the application's own scheme means when the system hands it to us.
//
// The shell raises "deep-link://new-url" with a JSON array of URL texts. The first URL that
// starts with a known prefix acts and the rest of the delivery is ignored: a sign-in callback
// starts the sign-in completion, a checkout outcome tells the page. Nothing is remembered between
// deliveries and nothing is reported back.
#pragma once

#include <functional>
#include <string>

#include "commands/shell.hpp"

namespace quorvel::app {

inline constexpr const char* DEEP_LINK_EVENT = "deep-link://new-url";

// start_sign_in runs on a task of the shell with the whole callback URL.
void handle_deep_link(Shell& shell, const std::string& payload,
                      const std::function<void(std::string url)>& start_sign_in);

}  // namespace quorvel::app
