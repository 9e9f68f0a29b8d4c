// The cloud API client of one command: the built-in address, the page's token, the timings, and
// for a background task its stop signal.
#pragma once

#include <optional>
#include <string>

#include "cloud/api_client.hpp"
#include "commands/context.hpp"

namespace quorvel::commands {

inline cloud::ApiClient cloud_client(const Context& context,
                                     const std::optional<std::string>& access_token,
                                     const StopSignal* stop = nullptr) {
    return cloud::ApiClient(context.settings.api_base_url, access_token, context.cloud_timings,
                            stop);
}

}  // namespace quorvel::commands
