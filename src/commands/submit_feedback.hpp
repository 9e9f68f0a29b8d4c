#pragma once

#include <optional>
#include <string>

#include "commands/context.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Sends the feedback form's text with the version, the system and the number of stored
// manuscripts (0 when they cannot be counted). The lock is held only for the count.
Result<void> submit_feedback(Context& context, const std::string& body,
                             const std::optional<std::string>& access_token);

}  // namespace quorvel::commands
