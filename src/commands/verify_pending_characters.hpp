#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/context.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Sends the manuscript's characters awaiting review to the name verification: confirmed names
// become verified, rejected ones are deleted with their links, unanswered ones stay pending.
// Answers how many were confirmed. The lock is free while the service is asked.
Result<uint32_t> verify_pending_characters(Context& context, const std::string& manuscript_id,
                                           const std::optional<std::string>& access_token);

}  // namespace quorvel::commands
